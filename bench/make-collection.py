#!/usr/bin/env python3
"""Makes a music collection of FILES files in FILES / 10 folders for the catalogue's benchmark.

    python3 bench/make-collection.py FILES FOLDER

Artists hold albums, albums hold ten files: eight tracks (FLAC headers whose STREAMINFO gives
each its playing time), a cover and a cue sheet; each artist folder holds ten files of its own.
Names are made of French words, accents included; one track in ten is a "(Live)" version and a
few tracks name "Zanzibar", so that the benchmark can search for a common and a rare word. Files
are sparse: they have the sizes of real ones (tens of megabytes for a track) and take no room.
Dates are those of a copied album: the files of a folder a few seconds apart. Everything is
drawn from a fixed seed, so that a size always gives the same collection.
"""
import os
import random
import struct
import sys

WORDS = ("amour été forêt cœur lumière nuit soleil rivière chanson voyage mémoire silence "
         "étoile hiver printemps automne fenêtre rêve océan montagne ville jardin orage "
         "lune matin soir ombre miroir danse piano guitare violon tambour chemin retour "
         "départ île désert neige pluie vent feu terre ciel mer port café rue place "
         "château prélude nocturne valse ballade fugue sonate rhapsodie berceuse élégie").split()


def flac_header(milliseconds):
    """fLaC and a STREAMINFO block of a 44.1 kHz stereo 16-bit stream of that length."""
    samples = milliseconds * 441 // 10
    info = struct.pack(">HH", 4096, 4096) + b"\0" * 6
    packed = (44100 << 44) | (1 << 41) | (15 << 36) | samples
    info += packed.to_bytes(8, "big") + b"\0" * 16
    return b"fLaC" + bytes([0x80, 0, 0, 34]) + info


def title(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3))).capitalize()


def write(path, size, head=b"", when=0):
    with open(path, "wb") as out:
        out.write(head)
        out.truncate(size)
    os.utime(path, (when, when))


def main():
    files = int(sys.argv[1])
    root = sys.argv[2]
    rng = random.Random(files)
    albums_per_artist = 99
    artists = max(1, files // (10 * (albums_per_artist + 1)))
    albums = max(1, files // 10 - artists)
    when = 1_500_000_000
    made = 0
    os.makedirs(root, exist_ok=True)
    for artist in range(artists):
        artist_folder = os.path.join(root, f"{title(rng)} {artist:04d}")
        os.makedirs(artist_folder)
        for extra in range(10):
            write(os.path.join(artist_folder, f"photo {extra:02d}.jpg"),
                  rng.randint(50_000, 900_000), when=when + extra)
            made += 1
        share = albums // artists + (1 if artist < albums % artists else 0)
        for album in range(share):
            when = rng.randint(946_684_800, 1_704_067_200)  # copied between 2000 and 2024
            folder = os.path.join(artist_folder, f"{1960 + album % 60} - {title(rng)} {album:02d}")
            os.makedirs(folder)
            for track in range(1, 9):
                name = title(rng)
                if rng.random() < 0.1:
                    name += " (Live)"
                if rng.random() < 0.0001:
                    name += " Zanzibar"
                length = rng.randint(90_000, 480_000)
                write(os.path.join(folder, f"{track:02d} {name}.flac"), length * 100,
                      flac_header(length), when + track * 7)
            write(os.path.join(folder, "pochette.jpg"), rng.randint(80_000, 2_000_000),
                  when=when + 60)
            write(os.path.join(folder, "album.cue"), rng.randint(400, 2_000), when=when + 61)
            made += 10
    print(made)


if __name__ == "__main__":
    main()
