#!/usr/bin/env python3
"""Fails when a component includes one that comes later in ORLIMO_COMPONENTS (root
CMakeLists.txt), or reaches into another component's src/impl/; when a file of a component's
sub-library includes one of a later sub-library of the same component (SUB_LIBRARIES below);
when a header of the project is included with angle brackets; and when a file under src/
includes one of tests/ or test_support/. app/, tools/ and test_support/ stand above every
component. The exceptions are in tools/checks/layering_allowed.txt, one
"<including file> <implementation folder>" a line, each with its reason.

Usage: check_layering.py [repository root]; the root defaults to the one holding this script."""
import pathlib
import re
import sys

# The sub-libraries of a component in the order in which they use each other, each named by the
# path prefixes (below the component's folder) of its files; the first prefix that matches
# decides. A list file name ("@statistics.cmake") stands for the files it names.
SUB_LIBRARIES = {
    "model": [
        ("model", ["users_rooms/", "permissions_options/"]),
        ("model_messages", ["text_messages/", "media_attachments/", "sessions_health/"]),
    ],
    "server": [
        ("server_base", ["@statistics.cmake"]),
        ("tcp_connection", ["tcp_connection/"]),
        ("udp_datagram_processor", ["udp_datagram_processor/"]),
        ("server", [""]),
    ],
}
TOP_LEVEL = {"app", "tools", "test_support"}


def check(root):
    """The failures of the tree at root, one text each."""
    block = re.search(r"set\(ORLIMO_COMPONENTS\s*(.*?)\)", (root / "CMakeLists.txt").read_text(), re.S)
    if not block:
        sys.exit("check_layering: ORLIMO_COMPONENTS not found in CMakeLists.txt")
    components = block.group(1).split()
    order = {name: index for index, name in enumerate(components)}
    project_folders = TOP_LEVEL | {name.split("/", 1)[0] for name in components}

    allowed = set()
    allowed_file = root / "tools" / "checks" / "layering_allowed.txt"
    if allowed_file.exists():
        for line in allowed_file.read_text().splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                including, impl_folder = line.split()
                allowed.add((including, impl_folder))

    sub_libraries = {}
    for component, libraries in SUB_LIBRARIES.items():
        if component not in order:
            continue
        resolved = []
        for index, (library, prefixes) in enumerate(libraries):
            for prefix in prefixes:
                if prefix.startswith("@"):
                    list_file = root / component / prefix[1:]
                    names = re.findall(r"\b((?:src|tests)/\S+\.(?:h|cpp))", list_file.read_text())
                    resolved.extend((f"{component}/{name}", index, library) for name in names)
                else:
                    resolved.append((f"{component}/{prefix}", index, library))
        sub_libraries[component] = resolved

    def component_of(path):
        """The listed component that holds a repository path: the longest folder that matches."""
        matches = [name for name in components if path.startswith(name + "/")]
        return max(matches, key=len) if matches else None

    def sub_library_of(component, path):
        """(position, name) of the sub-library of the component that holds path, or None."""
        for prefix, index, library in sub_libraries.get(component, []):
            if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
                return index, library
        return None

    def impl_folder_of(path):
        """The src/impl/ folder that holds a repository path, or None."""
        index = path.find("/src/impl/")
        return path[: index + len("/src/impl")] if index >= 0 else None

    include = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)', re.M)
    failures = []
    for source in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file()):
        rel = source.relative_to(root).as_posix()
        if rel.split("/", 1)[0] in TOP_LEVEL or rel.startswith("build"):
            continue
        owner = component_of(rel)
        if owner is None:
            continue
        in_src = "/src/" in f"/{rel[len(owner) + 1:]}"
        for quoted, angled in include.findall(source.read_text(errors="replace")):
            target = quoted or angled
            top = target.split("/", 1)[0]
            if angled:
                if top not in project_folders or not (root / target).exists():
                    continue
                failures.append(f"{rel}: includes <{target}>, a header of the project in angle brackets")
            if top in ("app", "tools"):
                failures.append(f"{rel}: includes {target}, which stands above every component")
                continue
            if in_src and (top == "test_support" or "/tests/" in f"/{target}"):
                failures.append(f"{rel}: includes {target}, a test file, from src/")
                continue
            used = component_of(target)
            if used is None or not (root / target).exists():
                continue
            if used == owner:
                mine = sub_library_of(owner, rel)
                theirs = sub_library_of(owner, target)
                if mine and theirs and theirs[0] > mine[0]:
                    failures.append(f"{rel}: includes {target} of {theirs[1]}, which comes after {mine[1]}")
                continue
            impl = impl_folder_of(target)
            if (rel, impl) in allowed:
                continue
            if order[used] > order[owner]:
                failures.append(f"{rel}: includes {target} of {used}, which comes after {owner}")
            elif impl is not None:
                failures.append(f"{rel}: includes {target}, inside {used}'s implementation")
    return failures


def main():
    root = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        sys.exit(f"check_layering: {len(failures)} include(s) break the layering")


if __name__ == "__main__":
    main()
