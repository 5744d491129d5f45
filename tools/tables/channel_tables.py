#!/usr/bin/env python3
"""Writes the channel table "channelList.plist": the name of each edition's channel id, sent with a
redeem code.

Rules:
- a dictionary keyed by the channel id in decimal, each value the channel's name;
- 1000 is this edition's channel (the store edition for every language but simplified Chinese),
  1001 the simplified-Chinese store edition;
- ids 1 to 27, 32 and 33 are the editions of the Android app stores, one id each;
- 100 is the overseas store edition, 999 the developer build;
- an id without a row has no name.
Run from the project root: python3 tools/tables/channel_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

ANDROID_STORES = list(range(1, 28)) + [32, 33]


def channels():
    table = {str(n): "VORN_Android_%02d" % n for n in ANDROID_STORES}
    table["100"] = "VORN_Overseas"
    table["999"] = "VORN_Developer"
    table["1000"] = "VORN_iOS_Global"
    table["1001"] = "VORN_iOS_CN"
    return table


def main():
    with open(os.path.join(ROOT, "channelList.plist"), "wb") as out:
        plistlib.dump(channels(), out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
