"""The command line every table tool shares: no option writes the tables, --help only prints."""
import sys


def parse(doc, options=()):
    """The options given, from `options` ((name, what it does) pairs). --help prints the tool's
    description and its options and exits; an unknown argument is refused with status 2."""
    args = sys.argv[1:]
    listed = list(options) + [("--help", "print this text and write nothing")]
    if "--help" in args or "-h" in args:
        print(doc.strip())
        print("\nWithout options the tool writes its tables. Options:")
        for name, what in listed:
            print("  %-8s %s" % (name, what))
        sys.exit(0)
    known = {name for name, _ in options}
    for arg in args:
        if arg not in known:
            print("%s: unknown argument '%s' (--help lists the options)" % (sys.argv[0], arg), file=sys.stderr)
            sys.exit(2)
    return set(args)
