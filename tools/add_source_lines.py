#!/usr/bin/env python3
"""Adds source-package lines (deb-src) for the archives this machine already installs from.

Reads apt's own configuration: the one-line entries of sources.list and sources.list.d/*.list,
and the deb822 stanzas of sources.list.d/*.sources. Every enabled `deb` entry that has no
`deb-src` twin yet is written again as `deb-src`, with its URIs, suites, components and options
(a signing key among them) unchanged, into sources.list.d/NAME.list (one-line entries) and
sources.list.d/NAME.sources (stanzas). No archive is named here: they are all the machine's.

    tools/add_source_lines.py [--apt-dir /etc/apt] [--name driftblock-src]

Prints what it wrote. Exits with 1, writing nothing, when the configuration has no `deb` entry
at all, and with 2 when a file cannot be read or written.
"""
import argparse
import os
import re
import sys
from pathlib import Path

# apt reads only the files of sources.list.d whose names are made of these characters.
APT_FILE_NAME = re.compile(r"^[A-Za-z0-9_.\-]+\.(list|sources)$")


def one_line_entries(text):
    """The entries of a one-line sources file as (type, options, uri, suite, components)."""
    entries = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.match(r"^(deb|deb-src)\s+(?:\[([^\]]*)\]\s*)?(cdrom:\[[^\]]*\]\S*|\S+)\s+(\S+)(.*)$", line)
        if match:
            kind, options, uri, suite, components = match.groups()
            if uri.startswith("cdrom:"):
                continue  # a disc holds no source packages, and apt cannot reach it unasked
            entries.append((kind, (options or "").strip(), uri, suite, components.split()))
    return entries


def stanzas(text):
    """The stanzas of a deb822 sources file: each an ordered list of (field, raw value lines)."""
    result, current = [], []
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if current:
                result.append(current)
            current = []
        elif line[0] in " \t" and current:
            current[-1][1].append(line)  # a continuation line, such as a key block's
        elif ":" in line:
            field, value = line.split(":", 1)
            current.append((field.strip(), [value.strip()]))
    if current:
        result.append(current)
    return result


def field(stanza, name):
    for key, lines in stanza:
        if key.lower() == name.lower():
            return " ".join(part.strip() for part in lines).split()
    return []


def enabled(stanza):
    value = field(stanza, "Enabled")
    return not value or value[0].lower() not in ("no", "false", "0")


def fail(message):
    print(f"add_source_lines: {message}", file=sys.stderr)
    sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--apt-dir", default="/etc/apt", type=Path)
    parser.add_argument("--name", default="driftblock-src")
    args = parser.parse_args()

    parts = args.apt_dir / "sources.list.d"
    line_files = [args.apt_dir / "sources.list"]
    stanza_files = []
    if parts.is_dir():
        for path in sorted(parts.iterdir()):
            if not APT_FILE_NAME.match(path.name) or path.stem == args.name or not path.is_file():
                continue
            (line_files if path.suffix == ".list" else stanza_files).append(path)

    def read(path):
        try:
            return path.read_text(encoding="utf-8", errors="replace")
        except FileNotFoundError:
            return ""
        except OSError as error:
            fail(f"cannot read {path}: {error.strerror}")

    # Every (archive, suite) that already has its source packages, in either format.
    have_sources = set()
    lines, blocks, any_deb = [], [], False
    for path in line_files:
        for kind, options, uri, suite, components in one_line_entries(read(path)):
            if kind == "deb-src":
                have_sources.add((uri.rstrip("/"), suite))
    all_stanzas = [s for path in stanza_files for s in stanzas(read(path)) if enabled(s)]
    for stanza in all_stanzas:
        if "deb-src" in field(stanza, "Types"):
            have_sources.update((u.rstrip("/"), s) for u in field(stanza, "URIs") for s in field(stanza, "Suites"))

    for path in line_files:
        for kind, options, uri, suite, components in one_line_entries(read(path)):
            if kind != "deb":
                continue
            any_deb = True
            if (uri.rstrip("/"), suite) in have_sources:
                continue
            have_sources.add((uri.rstrip("/"), suite))
            lines.append(" ".join(["deb-src"] + ([f"[{options}]"] if options else []) + [uri, suite] + components))
    for stanza in all_stanzas:
        types = field(stanza, "Types")
        if "deb" not in types or any(u.startswith("cdrom:") for u in field(stanza, "URIs")):
            continue
        any_deb = True
        pairs = {(u.rstrip("/"), s) for u in field(stanza, "URIs") for s in field(stanza, "Suites")}
        if "deb-src" in types or pairs <= have_sources:
            continue
        have_sources.update(pairs)
        block = []
        for key, value in stanza:
            if key.lower() == "types":
                value = ["deb-src"]
            block.append(f"{key}: {value[0]}".rstrip())
            block.extend(value[1:])
        blocks.append("\n".join(block))

    if not any_deb:
        print(f"add_source_lines: {args.apt_dir} names no archive with a deb entry", file=sys.stderr)
        return 1
    outputs = [(parts / f"{args.name}.list", "\n".join(lines)), (parts / f"{args.name}.sources", "\n\n".join(blocks))]
    if not lines and not blocks:
        print("add_source_lines: every archive has its source lines already")
    for path, text in outputs:
        if not text:
            continue
        try:
            parts.mkdir(parents=True, exist_ok=True)
            temporary = path.with_name(path.name + ".new")
            temporary.write_text(text + "\n", encoding="utf-8")
            os.chmod(temporary, 0o644)
            os.replace(temporary, path)
        except OSError as error:
            fail(f"cannot write {path}: {error.strerror}")
        print(f"add_source_lines: wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
