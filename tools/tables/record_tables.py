#!/usr/bin/env python3
"""Writes "recordPlayer.plist", the catalogue of the music records of the hero home's record player.

Rules:
- a dictionary keyed by the record key (decimal), each row with "resource" (the record's sound
  "<resource>.mp3"), "name" and "des" (text ids of the title and of the unlock hint), "image" (the
  cover, a frame of "record_ui"), "scenes" (the scene kinds it may be given, ";"-joined: 1 town,
  2 home, 3 tavern, 4 main run, 5 endless runs, 6 dream runs, 7 boss fights) and "unlock" (the
  achievement that unlocks it; "0" unlocked from the start);
- the records a new game plays (1001, 1002, 1003, 1005) are unlocked from the start.
Run from the project root: python3 tools/tables/record_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

# key: resource, scenes, achievement, hint
RECORDS = {
    1: (1001, "1;2;3", 0, 0),
    2: (1002, "4;5;6", 0, 0),
    3: (1003, "7", 0, 0),
    4: (1004, "1;2;3;4", 200101, 5540201),
    5: (1005, "1;2;3", 0, 0),
    6: (1006, "1;2;3;4;5;6", 200102, 5540202),
    7: (1007, "4;5;6;7", 200103, 5540203),
    8: (1008, "1;2;3;4;5;6;7", 200104, 5540203),
}


def table():
    return {str(key): {"resource": str(resource), "name": str(5540100 + resource - 1000),
                       "image": "icon_record_%d.png" % resource, "scenes": scenes, "unlock": str(unlock),
                       "des": str(hint) if hint else ""}
            for key, (resource, scenes, unlock, hint) in RECORDS.items()}


def main():
    with open(os.path.join(ROOT, "recordPlayer.plist"), "wb") as out:
        plistlib.dump(table(), out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
