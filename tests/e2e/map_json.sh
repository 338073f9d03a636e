#!/usr/bin/env bash
# zenthoria-map --json: every command's document on the example map,
# generated and random maps, checked against the schema by a real validator
# (Debian's python3-jsonschema, run by Debian's python) and against the lines
# of the same run (map_json_check.py says how).
#   map_json.sh PROGRAM MAPGEN SCHEMA EXAMPLE_MAP
set -u
python=/usr/bin/python3
if ! "$python" -c 'import jsonschema' 2> /dev/null; then
  echo "$python has no jsonschema module: make test installs Debian's python3-jsonschema"
  exit 1
fi
exec "$python" "$(dirname "${BASH_SOURCE[0]}")/map_json_check.py" "$@"
