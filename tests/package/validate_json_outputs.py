"""Every JSON document the program writes is valid against its schema in docs/schema.

    validate_json_outputs.py HEATBAL SOURCE_DIR

Runs the program on a table of command lines (reports of every steam model, the optimizer, a
failed run, studies in jsonl, plant files) and validates each document, or each line, against the schema
that documents it.
"""
import json
import pathlib
import subprocess
import sys

import jsonschema

heatbal, source = sys.argv[1], pathlib.Path(sys.argv[2])
schemas = {
    path.name: json.loads(path.read_text())
    for path in (source / "docs" / "schema").glob("*.schema.json")
}
for schema in schemas.values():
    jsonschema.Draft202012Validator.check_schema(schema)


def validator(name):
    resolver = jsonschema.RefResolver(base_uri=name, referrer=schemas[name], store=schemas)
    return jsonschema.Draft202012Validator(schemas[name], resolver=resolver)


# (schema, what the program writes it to, expected exit status, the plant, the arguments after it)
RUNS = [
    ("report.schema.json", "stdout", 0, "hb.scr", ["--json"]),
    ("report.schema.json", "stdout", 0, "hb.scr", ["--json", "--steam", "if97"]),
    ("report.schema.json", "stdout", 0, "hb.scr", ["--json", "--optimize"]),
    ("report.schema.json", "stdout", 0, "hb.scr", ["--json", "--set", "6=88"]),
    ("compare.schema.json", "stdout", 0, "hb.scr", ["--json", "--steam", "compare"]),
    ("failure.schema.json", "stderr-last-line", 1, "hb.scr", ["--json", "--set", "9=0"]),
    ("study-row.schema.json", "stdout-lines", 0, "hb.scr",
     ["--sweep", "9=0:2:3", "--format", "jsonl"]),
    ("study-row.schema.json", "stdout-lines", 0, "hb.scr",
     ["--sweep", "9=1:2:2", "--optimize", "--format", "jsonl"]),
    ("study-row.schema.json", "stdout-lines", 0, "hb.scr",
     ["--sweep", "9=1:2:2", "--steam", "if97", "--format", "jsonl"]),
    ("plant-balance.schema.json", "stdout", 0, "examples/seven-heaters.toml", ["--json"]),
    ("plant-balance.schema.json", "stdout", 0, "examples/ideal-reheat-regenerative.toml",
     ["--json"]),
    ("plant-balance.schema.json", "stdout", 0, "examples/seven-heaters.toml",
     ["--json", "--set", "heater.3.ttd=-2"]),
    ("failure.schema.json", "stderr-last-line", 1, "examples/seven-heaters.toml",
     ["--json", "--set", "boiler.flow=-1"]),
    ("study-row.schema.json", "stdout-lines", 0, "examples/seven-heaters.toml",
     ["--sweep", "boiler.temperature=500:1000:2", "--optimize", "--columns",
      "heater.4.ttd,stream.main_steam.flow,section.1.power,total.condenser_duty",
      "--format", "jsonl"]),
    ("study-row.schema.json", "stdout-lines", 0, "examples/ideal-reheat-regenerative.toml",
     ["--sweep", "heater.2.pressure=3:7:2", "--format", "jsonl"]),
]

failures = []
for schema, stream, status, plant, arguments in RUNS:
    command = [heatbal, "--report", str(source / plant), *arguments]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    if run.returncode != status and not (status == 0 and stream == "stdout-lines"):
        failures.append(f"{' '.join(arguments)}: exit {run.returncode}: {run.stderr}")
        continue
    if stream == "stdout":
        documents = [run.stdout]
    elif stream == "stdout-lines":
        documents = run.stdout.splitlines()
    else:
        documents = run.stderr.splitlines()[-1:]
    if not documents:
        failures.append(f"{' '.join(arguments)}: wrote no document")
    for text in documents:
        errors = sorted(validator(schema).iter_errors(json.loads(text)), key=str)
        failures.extend(f"{' '.join(arguments)} ({schema}): {error.message}" for error in errors)

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
