// Formats by content and by name.
#include <cctype>
#include <cstring>

#include <glyf/images/engine/picture_codec.h>

namespace glyf {

// Connects formats with names and with file content. Names give a format through their extension,
// while DetectFormat looks only at leading bytes and also words a description of what it cannot
// accept. Unknown is the shared answer for no match, and callers turn it into an error or a
// fallback.
const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Pcx:
      return "PCX";
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Unknown:
      break;
  }
  return "unknown";
}

PictureFormat PictureFormatFromName(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  // A dot before the last slash belongs to a folder: in "art.v2/cat" the dot is at 3 and the slash
  // at 6, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return PictureFormat::Unknown;
  std::string ext = fileName.substr(dot + 1);
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF, which a plain char above 127 can be.
  for (char& c : ext)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "pcx") return PictureFormat::Pcx;
  if (ext == "bmp" || ext == "dib") return PictureFormat::Bmp;
  if (ext == "png") return PictureFormat::Png;
  return PictureFormat::Unknown;
}

bool PictureFormatAvailable(PictureFormat format) {
#if GLYF_IMAGES_PNG
  return format != PictureFormat::Unknown;
#else
  return format == PictureFormat::Pcx || format == PictureFormat::Bmp;
#endif
}

namespace images {

// Sets kind only when it returns Unknown; for a recognised format the string is left as it came.
PictureFormat DetectFormat(const FileBytes& file, std::string& kind) {
  const uint8_t* d = file.data;
  const uint32_t n = file.size;
  // The length test comes before the comparison, so a short file just fails to match. "WEBP" at 8,
  // for example, needs at least 12 bytes.
  auto starts = [&](const char* magic, uint32_t at = 0) {
    const uint32_t len = uint32_t(std::strlen(magic));
    return n >= at + len && std::memcmp(d + at, magic, len) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (starts("BM")) return PictureFormat::Bmp;
  // PCX: the maker byte 0Ah, a version of the ones ever written, run-length encoding.
  if (n >= 3 && d[0] == 0x0A && (d[1] <= 5 && d[1] != 1) && d[2] == 1) return PictureFormat::Pcx;
  if (starts("GIF87a") || starts("GIF89a"))
    kind = "a GIF picture";
  else if (starts("\xFF\xD8\xFF"))
    kind = "a JPEG picture";
  else if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                      (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
    kind = "a TIFF picture";
  else if (starts("RIFF") && starts("WEBP", 8))
    kind = "a WebP picture";
  else if (starts("qoif"))
    kind = "a QOI picture";
  else if (starts("P1") || starts("P2") || starts("P3") || starts("P4") || starts("P5") ||
           starts("P6"))
    kind = "a portable anymap picture";
  else if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0)
    kind = "an icon file";
  else if (n == 0)
    kind = "an empty file";
  else
    kind = "not a PCX, BMP or PNG picture";
  return PictureFormat::Unknown;
}

}  // namespace images
}  // namespace glyf
