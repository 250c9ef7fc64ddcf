#!/usr/bin/env python3
"""Writes zone_offsets.tsv: UTC offsets at local times, from Python's zoneinfo (an implementation
independent of the program's) over the system's tz database. Run once; the output is committed:

    python3 tests/data/make_zone_offsets.py > tests/data/zone_offsets.tsv
"""
import math
from datetime import datetime
from zoneinfo import ZoneInfo

CASES = [  # zone, year, month, day, hour (24 h), minute
    ("America/New_York", 1972, 7, 14, 15, 20),
    ("America/New_York", 1972, 1, 14, 12, 0),
    ("America/New_York", 1850, 6, 1, 12, 0),
    ("Europe/Berlin", 1945, 6, 1, 12, 0),
    ("Atlantic/Reykjavik", 1936, 9, 26, 12, 0),
    ("Asia/Kolkata", 1990, 3, 1, 9, 0),
    ("Pacific/Auckland", 2000, 1, 15, 12, 0),
    ("Asia/Kathmandu", 1990, 5, 1, 12, 0),
    ("Europe/Amsterdam", 1920, 6, 1, 12, 0),
    ("Africa/Monrovia", 1960, 6, 1, 12, 0),
    ("America/New_York", 1972, 4, 30, 2, 30),   # clocks forward at 2:00
    ("America/New_York", 1972, 10, 29, 1, 30),  # clocks back at 2:00
    ("Europe/London", 1996, 3, 31, 1, 30),      # clocks forward at 1:00
    ("Europe/London", 1996, 10, 27, 1, 30),     # clocks back at 2:00
    ("Pacific/Auckland", 2024, 9, 29, 2, 15),   # clocks forward at 2:00
]


def offset_seconds(local, fold):
    return int(local.replace(fold=fold).utcoffset().total_seconds())


print("# zone\tyear\tmonth\tday\thour\tminute\tseconds_east\tkind\tminutes_behind")
for zone, year, month, day, hour, minute in CASES:
    local = datetime(year, month, day, hour, minute, tzinfo=ZoneInfo(zone))
    before, after = offset_seconds(local, 0), offset_seconds(local, 1)
    # fold=0 takes the offset in force before a clock change.
    kind = "unique" if before == after else ("skipped" if before < after else "repeated")
    behind = -before / 60
    minutes_behind = int(math.copysign(math.floor(abs(behind) + 0.5), behind))
    print(f"{zone}\t{year}\t{month}\t{day}\t{hour}\t{minute}\t{before}\t{kind}\t{minutes_behind}")
