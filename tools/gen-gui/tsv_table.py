"""The rows of a tab-separated table of the generators: blank lines and lines
starting with "#" are left out."""


def read_table(path):
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")
