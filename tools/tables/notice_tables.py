#!/usr/bin/env python3
"""Writes the town's pet advert table (Notice.plist) and points the general configuration's
"noticeId" at its current entry.

Each entry: "displayTime" (epoch seconds until which the town shows the board), "jumpPath" (1: the
link opens the pet's details and the get button the purchase shop), "view" (the pet the link
shows), "spine" (skeleton base name), "animationName", "background" and "noticeTitle" (frames of
petsnotice_ui.sheet) and "talkContent" (the bubble's text id).
Run from the project root: python3 tools/tables/notice_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
CURRENT = "1001"

NOTICES = {
    "1001": dict(displayTime=1893456000, jumpPath=1, view=101, spine="pet_fluffy_fox_side", animationName="idle",
                 background="ui_notice_bg_fox.png", noticeTitle="ui_notice_title_fox.png", talkContent="1200028"),
    # The centred layout, kept for the advert of the second pet.
    "1002": dict(displayTime=1893456000, jumpPath=0, view=102, spine="pet_fluffy_fox_side", animationName="happy",
                 background="ui_notice_bg_fox.png", noticeTitle="ui_notice_title_fox.png", talkContent="1200028"),
}


def main():
    with open(os.path.join(ROOT, "Notice.plist"), "wb") as out:
        plistlib.dump(NOTICES, out, sort_keys=False)
    config_path = os.path.join(ROOT, "generalConfig.plist")
    with open(config_path, "rb") as source:
        config = plistlib.load(source)
    config["noticeId"] = CURRENT
    with open(config_path, "wb") as out:
        plistlib.dump(config, out, sort_keys=False)


if __name__ == "__main__":
    main()
