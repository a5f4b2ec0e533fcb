#!/usr/bin/env bash
# appstreamcli validate or validate-tree, strict (infos fail too), with only the issues allowed
# that the project cannot mend (packaging/README.md, "AppStream"):
# - url-homepage-missing: ORVEDIT has no homepage, and none is made up for it;
# - unknown-tag developer: AppStream before 1.0 (Debian 12) does not know the <developer>
#   element that 1.0 (Debian 13) asks for in place of <developer_name>.
# Usage: appstream-validate.sh validate|validate-tree PATH. Prints the report when it fails.
set -uo pipefail

out=$(appstreamcli "$1" --no-net --strict "$2" 2>&1) && exit 0
issues=$(printf '%s\n' "$out" | grep -E '^ *[EWI]: ')
rest=$(printf '%s\n' "$issues" | grep -vE ': (url-homepage-missing|unknown-tag developer)$')
if [ -n "$issues" ] && [ -z "$rest" ]; then
  exit 0
fi
printf '%s\n' "$out"
exit 1
