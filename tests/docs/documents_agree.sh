#!/usr/bin/env bash
# The options, exit statuses and input rules of mirvane and mirvane-calc are the same in
# every document that gives them: the manual pages, both helps (docs/index.html and
# docs/index.en.html) and the README say what the programs' own --help says, which comes
# from their tables in code.
# usage: documents_agree.sh MIRVANE MIRVANE_CALC SOURCE_DIR
set -uo pipefail

mirvane=$1 calc=$2 src=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- the code's home: the usage texts -----------------------------------------------------
# Options are the "  --name" lines before "Exit status:", statuses the "  N" lines after it.
usage_options() { awk '/^Exit status:/ { exit } /^  --[a-z]/ { print $1 }' | sort -u; }
usage_statuses() { awk 'f && /^  [0-9]/ { print $1 } /^Exit status:/ { f = 1 }' | sort -n; }

# --- the manual page: the tags of OPTIONS and EXIT STATUS ----------------------------------
man_text() { mandoc -T ascii "$src/install/man/$1.1" | sed -e 's/.\x08//g'; }
man_section() { awk -v s="$1" '$0 == s { f = 1; next } /^[A-Z]/ { f = 0 } f'; }
man_options() { man_section OPTIONS | grep -oE '^ {5}--[a-z]+' | tr -d ' ' | sort -u; }
man_statuses() { man_section 'EXIT STATUS' | grep -oE '^ {5}[0-9]+' | tr -d ' ' | sort -n; }

# --- the helps: their tables class="options" and class="statuses" of the program -------------
helps=(index.html index.en.html)
# html_table CLASS PROGRAM PAGE
html_table() {
  awk -v c="$1" -v p="$2" '
    index($0, "<table class=\"" c "\" data-program=\"" p "\"") { f = 1; next }
    f && /<\/table>/ { exit }
    f' "$src/docs/$3"
}
html_options() {
  html_table options "$1" "$2" | sed -n 's/^ *<tr><td><code>\([^<]*\)<\/code>.*/\1/p' |
    grep -oE -- '--[a-z]+' | sort -u
}
html_statuses() { html_table statuses "$1" "$2" | sed -n 's/^ *<tr><td>\([0-9]*\)<\/td>.*/\1/p' | sort -n; }

# --- the README: the lists after "Options:" and "Exit status:" in the program's section ------
readme_section() {
  awk -v h="$1" 'index($0, "## ") == 1 { f = index($0, h) > 0; next } f' "$src/README.md"
}
readme_list() { awk -v t="$1" '$0 == t { f = 1; next } f && /^$/ && n { exit } f && /^- / { n++; print }'; }
readme_options() { readme_list 'Options:' | grep -oE -- '^- `--[a-z]+' | cut -c4- | sort -u; }
readme_statuses() { readme_list 'Exit status:' | grep -oE '^- `[0-9]+' | cut -c4- | sort -n; }

# Compares a list from a document with the code's.
same() {
  local what=$1 expected=$2 seen=$3
  [ -n "$expected" ] || { fail "$what: the code's list is empty"; return; }
  [ "$seen" = "$expected" ] ||
    fail "$what: $(echo $seen) instead of $(echo $expected)"
}

# Each document states a rule: a pattern per document, in its own words.
states() {
  local what=$1 text=$2 pattern=$3
  grep -Eq -- "$pattern" <<<"$text" || fail "$what does not say: $pattern"
}

for program in mirvane mirvane-calc; do
  if [ "$program" = mirvane ]; then
    help=$("$mirvane" --help)
    section='`mirvane` at the command line'
  else
    help=$("$calc" --help)
    section='`mirvane-calc`'
  fi
  options=$(usage_options <<<"$help")
  statuses=$(usage_statuses <<<"$help")
  man=$(man_text "$program")
  readme=$(readme_section "$section")
  same "$program(1) options" "$options" "$(man_options <<<"$man")"
  same "$program(1) exit statuses" "$statuses" "$(man_statuses <<<"$man")"
  for page in "${helps[@]}"; do
    same "$page's $program options" "$options" "$(html_options "$program" "$page")"
    same "$page's $program exit statuses" "$statuses" "$(html_statuses "$program" "$page")"
  done
  same "the README's $program options" "$options" "$(readme_options <<<"$readme")"
  same "the README's $program exit statuses" "$statuses" "$(readme_statuses <<<"$readme")"
done

# The input rules of mirvane: one option at most.
states "mirvane --help" "$("$mirvane" --help)" 'One option at most'
states "mirvane(1)" "$(man_text mirvane)" 'One option at most'
states "the help" "$(html_table options mirvane index.html; grep -B1 'class="options" data-program="mirvane"' "$src/docs/index.html")" 'オプションは一つだけ'
states "the English help" "$(html_table options mirvane index.en.html; grep -B1 'class="options" data-program="mirvane"' "$src/docs/index.en.html")" 'One option at most'
states "the README" "$(readme_section '`mirvane` at the command line')" '^One option at most'

# The input rules of mirvane-calc: a value after '=', '--' before an expression that begins
# with '--', a CR at the end of an input line dropped.
cli_html=$(awk '/<h2 id="cli">/ { f = 1 } f' "$src/docs/index.html")
cli_html_en=$(awk '/<h2 id="cli">/ { f = 1 } f' "$src/docs/index.en.html")
cli_readme=$(readme_section '`mirvane-calc`')
for doc in usage man help help.en readme; do
  case $doc in
  usage) text=$("$calc" --help) cr='a CR at its end is dropped' ;;
  man) text=$(man_text mirvane-calc) cr='carriage return at the' ;;
  help) text=$cli_html cr='行末の CR は取り除きます' ;;
  help.en) text=$cli_html_en cr='a carriage return at the end of a line is dropped' ;;
  readme) text=$cli_readme cr='carriage return at the end' ;;
  esac
  states "$doc of mirvane-calc" "$text" '--base=16'
  states "$doc of mirvane-calc" "$text" '--1'
  states "$doc of mirvane-calc" "$text" "$cr"
  grep -q 'exactly as the line stands' <<<"$text" && fail "$doc of mirvane-calc: input lines are read 'exactly as the line stands'"
done

[ "$failures" -eq 0 ] && echo "options, exit statuses and input rules agree in every document"
exit "$failures"
