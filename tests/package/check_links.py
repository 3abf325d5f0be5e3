"""Every link of README.md and the guide under docs/ leads somewhere: to a file of the
repository, and where it names a section, to a heading of that page.

    check_links.py SOURCE_DIR
"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])


def anchor(heading):
    """The anchor a Markdown viewer gives a heading: lower case, punctuation dropped."""
    text = re.sub(r"[^a-z0-9 _-]", "", heading.lstrip("#").strip().lower())
    return text.replace(" ", "-")


pages = [source / "README.md", *sorted((source / "docs").rglob("*.md"))]
headings = {
    page.resolve(): {anchor(line) for line in page.read_text().splitlines() if line.startswith("#")}
    for page in pages
}
failures = []
for page in pages:
    text = re.sub(r"```.*?```", "", page.read_text(), flags=re.S)
    for link in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", link):
            continue
        path, _, section = link.partition("#")
        target = (page.parent / path).resolve() if path else page.resolve()
        name = page.relative_to(source)
        if not target.exists():
            failures.append(f"{name}: {link}: no such file")
        elif section and target.suffix == ".md" and section not in headings.get(target, set()):
            failures.append(f"{name}: {link}: no such section")
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
