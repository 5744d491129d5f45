#!/usr/bin/env python3
"""Writes the price-level table "priceLevel.plist" of the store products.

Rules:
- the keys "CNY" and "USD" each hold an array indexed by price level; index 0 is no price;
- levels 1-9 are the nine price points of the store products in ascending order;
- level 4 is the adventurer supply's price; level 5 is the 98-yuan product (its store id says 102);
- the recharge totals and the minors' monthly spending add the amount of the level bought.
Run from the project root: python3 tools/tables/price_tables.py
"""
import plistlib
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

CNY = [0, 6, 18, 30, 68, 98, 128, 198, 328, 648]
USD = [0, 0.99, 2.99, 4.99, 9.99, 14.99, 19.99, 29.99, 49.99, 99.99]


def main():
    with open(os.path.join(ROOT, "priceLevel.plist"), "wb") as out:
        plistlib.dump({"CNY": CNY, "USD": USD}, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
