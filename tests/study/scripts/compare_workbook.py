"""Compares a study's workbook with the CSV of the same study: every cell names the same value.

Usage: compare_workbook.py WORKBOOK CSV SINGLE_COLUMNS
SINGLE_COLUMNS: the columns whose numbers are single precision, comma separated ("all" for a
study of the fits); such a number must be the same float. A double must be the double of the
CSV's text written with 16 significant digits, all the workbook library writes. Prints each
difference; exits 1 when there is one.
"""
import csv
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def single(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def column_index(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    index = 0
    for letter in letters:
        index = index * 26 + ord(letter) - ord("A") + 1
    return index - 1


def sheet_rows(path):
    with zipfile.ZipFile(path) as book:
        sheet = ElementTree.fromstring(book.read("xl/worksheets/sheet1.xml"))
    pane = sheet.find("m:sheetViews/m:sheetView/m:pane", NS)
    rows = {}
    for row in sheet.find("m:sheetData", NS):
        cells = {}
        for cell in row:
            kind = cell.get("t", "n")
            if kind == "inlineStr":
                value = ("text", "".join(t.text or "" for t in cell.iter("{%s}t" % NS["m"])))
            else:
                value = (kind, cell.find("m:v", NS).text)
            cells[column_index(cell.get("r"))] = value
        rows[int(row.get("r"))] = cells
    return pane, rows


def main():
    workbook, csv_path, single_columns = sys.argv[1:4]
    pane, rows = sheet_rows(workbook)
    with open(csv_path, newline="", encoding="utf-8") as text:
        records = list(csv.reader(text))
    problems = []
    if pane is None or pane.get("ySplit") != "2" or pane.get("state") != "frozen":
        problems.append("the header and units rows are not frozen")
    header = records[0]
    names = [rows[1].get(c, ("", ""))[1] for c in range(len(header))]
    if names != header:
        problems.append("header %r, the CSV's %r" % (names, header))
    for r, record in enumerate(records[1:], start=3):
        cells = rows.get(r, {})
        for c, expected in enumerate(record):
            kind, value = cells.get(c, ("empty", ""))
            where = "row %d column %s" % (r, header[c])
            if expected == "":
                if kind != "empty":
                    problems.append("%s: %r where the CSV has nothing" % (where, value))
            elif expected in ("true", "false"):
                if kind != "b" or value != ("1" if expected == "true" else "0"):
                    problems.append("%s: %r for %s" % (where, value, expected))
            elif kind == "n":
                is_single = single_columns == "all" or header[c] in single_columns.split(",")
                same = (single(value) == single(expected)) if is_single else (
                    float(value) == float("%.16G" % float(expected)))
                if not same:
                    problems.append("%s: %s for %s" % (where, value, expected))
            elif kind != "text" or value != expected:
                problems.append("%s: %r for %r" % (where, value, expected))
    if len(rows) != len(records) + 1:
        problems.append("%d rows for %d cases" % (len(rows) - 2, len(records) - 1))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
