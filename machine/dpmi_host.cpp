/*
 * Answers interrupt 31h with one switch that reads its arguments from the DpmiCall and writes
 * results and carry back into it. Descriptor work goes to the PC's descriptor table and runtime,
 * and physical mappings to MapPhysical. Failures injected through pc.faults take effect before a
 * call changes any descriptor or mapping.
 */
#include <glyf/machine/dpmi_host.h>

#include <cstring>
#include <map>

#include <glyf/machine/pc.h>
#include <glyf/machine/real_mode.h>

namespace machine {

namespace {

bool TakeInjectedFailure(Pc& pc) {
  Faults& f = pc.faults;
  // The count drops with each call until it fires: from 2, two calls pass, the third fails, and
  // the count rests at -1, which means off.
  if (f.failDescriptorCallAfter >= 0 && f.failDescriptorCallAfter-- == 0) return true;
  if (!f.failNextDescriptorCall) return false;
  f.failNextDescriptorCall = false;
  return true;
}

// 000Ch accepts only present-or-not code and data descriptors of privilege level 3.
bool AcceptableDescriptor(const Descriptor& d) {
  // Bits 5 and 6 of the access rights are the privilege level: FAh >> 5 is 7, and 7 & 3 is 3.
  return d.IsSegment() && ((d.Rights() >> 5) & 3) == 3;
}

uint32_t MapPhysical(Pc& pc, uint32_t physical, uint32_t size) {
  if (pc.faults.failPhysicalMapping || size == 0) return 0;
  for (const PhysicalDevice& dev : pc.physicalDevices) {
    // The range must lie within one device. The sums are 64-bit so a range ending at 4 GB does not
    // wrap to 0.
    if (physical < dev.physical || uint64_t(physical) + size > uint64_t(dev.physical) + dev.size)
      continue;
    // Devices appear at the linear address equal to their physical one.
    if (!pc.memory.Find(dev.physical, dev.size)) {
      if (!pc.memory.IsFree(dev.physical, dev.size)) return 0;
      // The whole device is mapped, not just the requested part, so later calls for other parts
      // find it already there.
      pc.memory.Map(std::make_unique<ExternalRegion>(dev.physical, dev.size, dev.host));
    }
    return physical;
  }
  return 0;
}

}  // namespace

void Int31(Pc& pc, DpmiCall& c) {
  c.carry = false;
  switch (c.ax) {
    case 0x0000: {
      uint16_t first = TakeInjectedFailure(pc) ? 0 : pc.descriptors.Allocate(c.cx);
      if (first == 0) {
        c.carry = true;
        c.ax = 0x8011;  // descriptor unavailable
      } else {
        c.ax = first;
      }
      break;
    }
    case 0x0001:
      c.carry = !pc.descriptors.Free(c.bx);
      break;
    case 0x0002: {
      auto& selectors = pc.segmentSelectors;
      auto it = selectors.find(c.bx);
      // Each segment gets one selector, remembered here, so asking again returns the same one and
      // uses up no more descriptors.
      if (it == selectors.end()) {
        uint16_t sel = pc.descriptors.Allocate(1);
        if (sel == 0) {
          c.carry = true;
          break;
        }
        Descriptor* d = pc.descriptors.Get(sel);
        d->SetBase(uint32_t(c.bx) * 16);
        d->SetLimit(0xFFFF);
        it = selectors.emplace(c.bx, sel).first;
      }
      c.ax = it->second;
      break;
    }
    case 0x0006: {
      const Descriptor* d = pc.descriptors.Find(c.bx);
      if (!d) {
        c.carry = true;
        break;
      }
      c.cx = uint16_t(d->Base() >> 16);
      c.dx = uint16_t(d->Base());
      break;
    }
    case 0x0007:
      c.carry = !pc.runtime.SetSelectorBase(c.bx, uint32_t(c.cx) << 16 | c.dx);
      break;
    case 0x0008:
      c.carry = !pc.runtime.SetSelectorLimit(c.bx, uint32_t(c.cx) << 16 | c.dx);
      break;
    case 0x000B: {
      const Descriptor* d = pc.descriptors.Find(c.bx);
      // The injected failure is asked first, so this call is counted even when its arguments are
      // bad.
      if (TakeInjectedFailure(pc) || !d || !c.esdi) {
        c.carry = true;
        break;
      }
      std::memcpy(c.esdi, d->bytes, 8);
      break;
    }
    case 0x000C: {
      Descriptor* d = pc.descriptors.Get(c.bx);
      Descriptor wanted;
      // Checked as a copy: the table entry is written only after all tests pass, and a refused
      // call leaves it unchanged.
      if (c.esdi) std::memcpy(wanted.bytes, c.esdi, 8);
      if (TakeInjectedFailure(pc) || !d || !c.esdi || !AcceptableDescriptor(wanted)) {
        c.carry = true;
        break;
      }
      *d = wanted;
      break;
    }
    case 0x0300: {
      if (!c.esdi || c.cx != 0) {
        c.carry = true;
        break;
      }
      RealModeBlock block;
      // The call works on a local copy, as the client's buffer need not be aligned; the results
      // are then copied back.
      std::memcpy(&block, c.esdi, sizeof block);
      pc.realMode.Call(uint8_t(c.bx), block);
      std::memcpy(c.esdi, &block, sizeof block);
      break;
    }
    case 0x0800: {
      uint32_t linear = MapPhysical(pc, uint32_t(c.bx) << 16 | c.cx, uint32_t(c.si) << 16 | c.di);
      if (linear == 0) {
        c.carry = true;
        break;
      }
      c.bx = uint16_t(linear >> 16);
      c.cx = uint16_t(linear);
      break;
    }
    default:
      c.carry = true;
      c.ax = 0x8001;  // unsupported function
      break;
  }
}

}  // namespace machine
