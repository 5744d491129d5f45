#!/usr/bin/env python3
"""Writes the song venue's tables: "song.plist" (songs) and "songBonusCondition.plist" (bonus
conditions), and its four keys of "generalConfig.plist". The venue levels' song libraries are the
"songProbability" and "songLibrary" of "songVenue.plist", which tools/tables/home_tables.py writes
with the stage levels from STAGE_LIBRARIES below.

Rules:
- songs 1-6, one per quality 1-6; "name" is text 5193089 + id; a better song lasts longer
  ("showTime" in seconds) and grants better attribute stones (1001-1018 by rarity, 1099 the
  experience stone): "mustAward" stone,count pairs, "proAward" stone,count,percent triples;
- "conditionalInterval" and "songProbability" are cumulative thresholds on 1-10000 ending at
  10000, one group of "bonusCondition" / "songLibrary" per threshold;
- bonus condition kinds: 1 at least "parameter" performers, 2 a performer of race quality
  "parameter", 3 a performer of race kind "parameter"; "description" the condition lines' text ids;
- stage level 1 draws the plain songs, each level up shifts the library to better songs;
- slots 1-2 open at venue level 1, slots 3-6 at levels 2-5; a paid refresh costs 20 diamonds; 3
  performances a day; each performer beyond the first adds 50 percent to the guaranteed stones.
Run from the project root: python3 tools/tables/song_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

SONGS = {  # id: quality, seconds, people limit, must award, pro award, condition thresholds, condition groups
    1: (1, 1800, 2, "1001,2;1002,1", "1004,1,30", "6000;10000", "1,2;3"),
    2: (2, 3600, 3, "1002,2;1003,2", "1005,1,25", "5000;10000", "2;3,4"),
    3: (3, 7200, 3, "1004,2;1006,1", "1007,1,20;1099,1,50", "7000;10000", "3,4;5"),
    4: (4, 14400, 3, "1007,2;1008,1", "1010,1,15", "10000", "5"),
    5: (5, 21600, 3, "1010,2;1011,2", "1013,1,10;1099,2,40", "10000", "4,6"),
    6: (6, 28800, 3, "1013,2;1014,1", "1016,1,5", "5000;10000", "5;6"),
}

CONDITIONS = {  # id: kinds, parameters, description text ids, award
    1: ("1", "2", "5193080", "1099,1"),
    2: ("2", "3", "5193081", "1003,2"),
    3: ("3", "4", "5193082", "1005,1"),
    4: ("1,2", "3,4", "5193083,5193084", "1099,2"),
    5: ("3", "6", "5193085", "1008,1"),
    6: ("1,3", "3,6", "5193083,5193085", "1011,2"),
}

# stage level: (songProbability, songLibrary)
STAGE_LIBRARIES = {
    1: ("7000;10000", "1,2;3"),
    2: ("5000;9000;10000", "1,2;3;4"),
    3: ("3000;7000;10000", "2;3,4;5"),
    4: ("2000;6000;10000", "3;4,5;6"),
    5: ("4000;8000;10000", "4;5;6"),
}

CONFIG = {"slotUnlock": "1;1;2;3;4;5", "refreshConsumption": "20", "performancesNumber": "3", "rewardIncreaseRatio": "50"}


def tables():
    songs = {str(i): {"name": str(5193089 + i), "quality": q, "showTime": t, "peopleLimit": p, "mustAward": must,
                      "proAward": pro, "conditionalInterval": interval, "bonusCondition": groups}
             for i, (q, t, p, must, pro, interval, groups) in SONGS.items()}
    conditions = {str(i): {"conditionType": kinds, "parameter": parameters, "description": description,
                           "conditionAward": award}
                  for i, (kinds, parameters, description, award) in CONDITIONS.items()}
    return {"song.plist": songs, "songBonusCondition.plist": conditions}


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def main():
    for name, table in tables().items():
        write(name, table)
    path = os.path.join(ROOT, "generalConfig.plist")
    with open(path, "rb") as f:
        config = plistlib.load(f)
    config.update(CONFIG)
    write("generalConfig.plist", config)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
