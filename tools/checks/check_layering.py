#!/usr/bin/env python3
"""Fails when a component includes one that comes later in ORLIMO_COMPONENTS (root
CMakeLists.txt), or reaches into another component's src/impl/. app/, tools/ and test_support/
stand above every component. The exceptions are in layering_allowed.txt beside this script, one
"<including file> <implementation folder>" a line, each with its reason."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parents[2]
block = re.search(r"set\(ORLIMO_COMPONENTS\s*(.*?)\)", (root / "CMakeLists.txt").read_text(), re.S)
if not block:
    sys.exit("check_layering: ORLIMO_COMPONENTS not found in CMakeLists.txt")
components = block.group(1).split()
order = {name: index for index, name in enumerate(components)}
top_level = {"app", "tools", "test_support"}

allowed = set()
for line in pathlib.Path(__file__).with_name("layering_allowed.txt").read_text().splitlines():
    line = line.split("#", 1)[0].strip()
    if line:
        including, impl_folder = line.split()
        allowed.add((including, impl_folder))


def component_of(path):
    """The listed component that holds a repository path: the longest folder that matches."""
    matches = [name for name in components if path.startswith(name + "/")]
    return max(matches, key=len) if matches else None


def impl_folder_of(path):
    """The src/impl/ folder that holds a repository path, or None."""
    index = path.find("/src/impl/")
    return path[: index + len("/src/impl")] if index >= 0 else None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
failures = []
for source in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file()):
    rel = source.relative_to(root).as_posix()
    if rel.split("/", 1)[0] in top_level or rel.startswith("build"):
        continue
    owner = component_of(rel)
    if owner is None:
        continue
    for target in include.findall(source.read_text(errors="replace")):
        if target.split("/", 1)[0] in ("app", "tools"):
            failures.append(f"{rel}: includes {target}, which stands above every component")
            continue
        used = component_of(target)
        if used is None or used == owner or not (root / target).exists():
            continue
        impl = impl_folder_of(target)
        if (rel, impl) in allowed:
            continue
        if order[used] > order[owner]:
            failures.append(f"{rel}: includes {target} of {used}, which comes after {owner}")
        elif impl is not None:
            failures.append(f"{rel}: includes {target}, inside {used}'s implementation")

for line in failures:
    print(line)
if failures:
    sys.exit(f"check_layering: {len(failures)} include(s) break the component order")
