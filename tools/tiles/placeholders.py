#!/usr/bin/env python3
"""Lists the manifest pictures that still draw a generated placeholder (no tile=, no paint=) and where the game
names them, so the art a player meets on a floor, in a fight or in the bag can be checked.

  python3 tools/tiles/placeholders.py [--all] [NAME-PREFIX ...]
  python3 tools/tiles/placeholders.py --check [--manifests DIR]
  python3 tools/tiles/placeholders.py --list OUT

Without prefixes it looks at the floor, fight and bag pictures: monster, treasure, trap, hero,
map object and floor NPC skeletons and the icon sheets. --all lists every placeholder of every manifest.
A picture drawn from a tile (tile=, or a plate= sliced from one) or painted as art (paint=<kind> of the painter's kinds) is no
placeholder; paint=clear, a picture meant to show nothing, is one only when it says why= it is clear.
--check compares every placeholder with the allowed ones of placeholders_allowed.txt beside the
manifests ("<manifest> <picture> <reason>" a line): it names each placeholder that is not allowed, each
allowed one that is no longer a placeholder and each without a reason, says when there are more than
MOST_ALLOWED, and ends with status 1 when there is any. --manifests reads another folder of manifests
(and its allowed list).
--list writes the sheet frames drawn as placeholders, "<frame> <sheet> [allowed]" a line, for the screen
check of the tests (a shown frame on it that is not allowed is a fault).
"""
import os
import re
import shlex
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MANIFESTS = os.path.join(ROOT, 'Resources', 'manifests')
DUNGEON_SKELETONS = ('monster_', 'treasure_', 'trap_', 'hero_', 'obj_', 'map1_obj', 'map2_obj', 'map3_obj',
                     'map4_obj', 'map5_obj', 'naga_', 'werewolf_', 'wolf_', 'map_', 'role_npc_', 'npc_event_',
                     'fishpond_', 'holeshop_', 'dreamvorn_')
DUNGEON_SHEETS = ('general_icon_equipment', 'general_icon_item', 'general_icon_misc', 'general_icon_monster', 'pet_icon',
                  'pet_icon_equipment', 'dungeon_placeholders')


ALLOWED = 'placeholders_allowed.txt'
MOST_ALLOWED = 150
PAINTER = os.path.join(ROOT, 'tools', 'common', 'ArtPainter.cpp')


def painted_kinds():
    """The kinds the art painter draws, read from its own list so the two cannot drift apart."""
    with open(PAINTER, encoding='utf-8') as source:
        found = re.search(r'kKinds\[\]\s*=\s*\{([^}]*)\}', source.read())
    if not found:
        raise SystemExit('%s: no kKinds list' % PAINTER)
    return set(re.findall(r'"([a-z]+)"', found.group(1)))


def drawn(words, kinds):
    """True when the line's picture is a tile or painted art rather than a placeholder."""
    options = dict(w.split('=', 1) for w in words[1:] if '=' in w and not w.startswith('='))
    if options.get('tile') or options.get('plate'):
        return True
    paint = options.get('paint', '')
    if paint == 'clear':
        return bool(options.get('why', '').strip())
    return paint in kinds


def placeholders(select, manifests=MANIFESTS):
    """(manifest, picture) pairs without a tile; a skeleton picture is "skeleton:skin/slot/name"."""
    out = []
    kinds = painted_kinds()
    for kind in ('sheets', 'skeletons'):
        folder = os.path.join(manifests, kind)
        for name in sorted(os.listdir(folder)):
            stem, ext = os.path.splitext(name)
            if ext not in ('.sheet', '.skel') or not select(kind, stem):
                continue
            with open(os.path.join(folder, name), encoding='utf-8') as manifest:
                for line in manifest:
                    if not line.split() or line.split()[0].startswith('#'):
                        continue
                    words = shlex.split(line, posix=True)
                    if drawn(words, kinds):
                        continue
                    if ext == '.sheet' and words[0].endswith('.png'):
                        out.append((stem, words[0]))
                    elif ext == '.skel' and words[0] == 'region' and len(words) > 4:
                        out.append((stem, '%s:%s/%s/%s' % (stem, words[1], words[2], words[3])))
    return out


def users(word, sources):
    return sorted({path for path, text in sources if word in text})


def read_sources():
    sources = []
    for top in ('Classes', 'Resources'):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            if os.path.join('Resources', 'manifests') in folder:
                continue
            for name in files:
                if name.endswith(('.cpp', '.h', '.plist', '.json')):
                    path = os.path.join(folder, name)
                    with open(path, encoding='utf-8', errors='replace') as f:
                        sources.append((os.path.relpath(path, ROOT), f.read()))
    return sources


def read_allowed(path):
    """(manifest, picture) -> reason of the allowed list; blank lines and '#' lines are skipped."""
    allowed = {}
    with open(path, encoding='utf-8') as listed:
        for line in listed:
            words = line.split(None, 2)
            if not words or words[0].startswith('#'):
                continue
            allowed[(words[0], words[1] if len(words) > 1 else '')] = words[2].strip() if len(words) > 2 else ''
    return allowed


def check(manifests):
    found = placeholders(lambda kind, stem: True, manifests)
    allowed = read_allowed(os.path.join(manifests, ALLOWED))
    faults = ['not allowed: %s %s' % pair for pair in found if pair not in allowed]
    present = set(found)
    faults += ['no longer a placeholder, drop it: %s %s' % pair for pair in allowed if pair not in present]
    faults += ['no reason: %s %s' % pair for pair, reason in allowed.items() if pair in present and not reason]
    if len(found) > MOST_ALLOWED:
        faults.append('%d placeholders, more than %d' % (len(found), MOST_ALLOWED))
    for fault in faults:
        print(fault)
    print('%d placeholders, %d allowed, %d faults' % (len(found), len(allowed), len(faults)), file=sys.stderr)
    return 1 if faults else 0


def write_list(path, manifests=MANIFESTS):
    allowed = read_allowed(os.path.join(manifests, ALLOWED))
    lines = ['# Sheet frames drawn as placeholders: <frame> <sheet> [allowed]\n']
    for sheet, picture in placeholders(lambda kind, stem: kind == 'sheets', manifests):
        lines.append('%s %s%s\n' % (picture, sheet, ' allowed' if (sheet, picture) in allowed else ''))
    text = ''.join(lines)
    # Left alone when unchanged, so what reads it is not built again.
    if os.path.exists(path):
        with open(path, encoding='utf-8') as old:
            if old.read() == text:
                return 0
    with open(path, 'w', encoding='utf-8') as out:
        out.write(text)
    return 0


def main(argv):
    if '--list' in argv:
        at = argv.index('--list')
        if at + 1 >= len(argv):
            print('--list needs a file', file=sys.stderr)
            return 2
        return write_list(argv[at + 1])
    if '--check' in argv:
        manifests = MANIFESTS
        if '--manifests' in argv:
            at = argv.index('--manifests')
            if at + 1 >= len(argv):
                print('--manifests needs a folder', file=sys.stderr)
                return 2
            manifests = argv[at + 1]
        return check(manifests)
    every = '--all' in argv
    prefixes = tuple(a for a in argv if not a.startswith('--'))

    def select(kind, stem):
        if prefixes:
            return stem.startswith(prefixes)
        if every:
            return True
        return stem.startswith(DUNGEON_SKELETONS if kind == 'skeletons' else DUNGEON_SHEETS)

    sources = read_sources()
    found = placeholders(select)
    for manifest, picture in found:
        # A skeleton is named by its file; a frame by its name with or without ".png".
        word = manifest if ':' in picture else re.sub(r'\.png$', '', picture)
        where = users(word, sources)
        print('%-28s %-56s %s' % (manifest, picture, ', '.join(where[:4]) + (' …' if len(where) > 4 else '')))
    print('%d placeholders' % len(found), file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
