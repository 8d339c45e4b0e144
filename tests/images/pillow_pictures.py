"""Pictures made and read by Pillow, an implementation independent of glyf, for the picture
tests. Run with Debian's python3 (it has PIL):

  pillow_pictures.py make FOLDER RECIPE...   makes each picture RECIPE = NAME:FORMAT:W:H:COLOURS:SEED
                                           (FORMAT pcx, bmp or png; COLOURS entries in the
                                           palette, every index below it used at random),
                                           and a NAME.dump of what Pillow reads back from it
  pillow_pictures.py dump FILE...          what Pillow reads from each FILE, as FILE.dump
  pillow_pictures.py rgb FILE W H          a truecolour picture (format by extension)
  pillow_pictures.py blank FILE W H        a one-bit picture of W x H, all 0 (compresses well)
  pillow_pictures.py trns FILE INDEX       an 8 x 8 palette PNG whose INDEX has alpha 0

A dump is "GLYFDUMP", then little-endian uint32 width, height, palette entries, int32 the
transparent index (-1: none), 768 palette bytes (8-bit red, green, blue), then the indices
row after row.
"""
import random
import struct
import sys

from PIL import Image


def write_dump(image, out):
    transparent = image.info.get("transparency", -1)
    if not isinstance(transparent, int):
        transparent = -1
    if image.mode == "1":
        pixels = bytes(1 if v else 0 for v in image.getdata())
        palette = [0, 0, 0, 255, 255, 255]
    elif image.mode == "L":
        pixels = bytes(image.getdata())
        palette = [v for i in range(256) for v in (i, i, i)]
    elif image.mode == "P":
        pixels = bytes(image.getdata())
        palette = image.getpalette() or []
    else:
        raise SystemExit(f"{out}: Pillow reads mode {image.mode}, not indices")
    count = len(palette) // 3
    palette = bytes(palette[:768]) + bytes(768 - min(len(palette), 768))
    with open(out, "wb") as f:
        f.write(b"GLYFDUMP")
        f.write(struct.pack("<IIIi", image.width, image.height, count, transparent))
        f.write(palette)
        f.write(pixels)


def make(folder, recipe):
    name, fmt, w, h, colours, seed = recipe.split(":")
    w, h, colours, rng = int(w), int(h), int(colours), random.Random(int(seed))
    image = Image.new("P", (w, h))
    image.putpalette([rng.randrange(256) for _ in range(3 * colours)])
    image.putdata([rng.randrange(colours) for _ in range(w * h)])
    path = f"{folder}/{name}.{fmt}"
    image.save(path, format=fmt.upper())
    with Image.open(path) as back:
        back.load()
        write_dump(back, f"{folder}/{name}.dump")


def main():
    command = sys.argv[1]
    if command == "make":
        for recipe in sys.argv[3:]:
            make(sys.argv[2], recipe)
    elif command == "dump":
        for path in sys.argv[2:]:
            with Image.open(path) as image:
                image.load()
                write_dump(image, path + ".dump")
    elif command == "rgb":
        w, h = int(sys.argv[3]), int(sys.argv[4])
        image = Image.new("RGB", (w, h))
        image.putdata([((x * 37) % 256, (y * 59) % 256, ((x + y) * 11) % 256)
                       for y in range(h) for x in range(w)])
        image.save(sys.argv[2])
    elif command == "blank":
        Image.new("1", (int(sys.argv[3]), int(sys.argv[4]))).save(sys.argv[2])
    elif command == "trns":
        image = Image.new("P", (8, 8))
        image.putpalette([(i * 40) % 256 for i in range(3 * 8)])
        image.putdata([(x + y) % 8 for y in range(8) for x in range(8)])
        image.save(sys.argv[2], transparency=int(sys.argv[3]))
        with Image.open(sys.argv[2]) as back:
            back.load()
            write_dump(back, sys.argv[2] + ".dump")
    else:
        raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    main()
