# Cases for the house checks (scripts/check-*): each is a small tree made in a temporary folder of
# the test's own, the check run on it, and its outcome compared. Sourced, not run.
# shellcheck shell=bash

# git reads no configuration of the machine or of the user who runs the test.
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
export LC_ALL=C.UTF-8

case_folder="$(mktemp -d)"
trap 'rm -rf "$case_folder"' EXIT
trees=0
failures=0

# make_tree <folder> <setup>: writes the tree read from standard input, one line for each line of
# a file, "path|text" ("path|" makes a blank line), then makes it one of:
#   plain              a folder that is not a git checkout, as a source tarball unpacks
#   tracked            a checkout whose index holds every file git does not ignore
#   untracked          a checkout whose index holds nothing
#   tracked_then_gone  tracked, then the files named gone.* are deleted from the work tree
#   ignored_copy       a plain folder inside a checkout that ignores it, as the Debian 13 root
#                      holds a copy of the sources
make_tree() {
    local tree="$1" setup="$2" path text
    mkdir -p "$tree"
    while IFS='|' read -r path text; do
        mkdir -p "$tree/$(dirname "$path")"
        printf '%s\n' "$text" >>"$tree/$path"
    done
    case "$setup" in
        plain) ;;
        untracked) git -C "$tree" init -q ;;
        tracked | tracked_then_gone)
            git -C "$tree" init -q
            git -C "$tree" add -A
            [ "$setup" = tracked ] || find "$tree" -name 'gone.*' -delete
            ;;
        ignored_copy)
            git -C "$tree/.." init -q
            printf '/%s/\n' "$(basename "$tree")" >"$tree/../.gitignore"
            ;;
        *)
            echo "make_tree: no setup $setup" >&2
            return 1
            ;;
    esac
}

# check_tree <check> <name> <setup> <outcome>, the tree on standard input (make_tree); the file
# named by $tree_extra, if any, is copied into the tree's top. The check must end 0 for the outcome
# "pass"; otherwise it must end 1, and the lines it prints that begin with a file of the tree (its
# path in the tree, or in full) must all name the outcome: "file" or "file:line". For "-" it must
# refuse the tree naming no file.
check_tree() {
    local check="$1" name="$2" setup="$3" outcome="$4"
    trees=$((trees + 1))
    local tree="$case_folder/$trees/tree" status=0
    make_tree "$tree" "$setup"
    [ -z "${tree_extra:-}" ] || cp "$tree_extra" "$tree/"
    "$check" "$tree" >"$case_folder/output" 2>&1 || status=$?

    local files line file named=0 elsewhere=0
    mapfile -t files < <(cd "$tree" && find . -name .git -prune -o -type f -printf '%P\n')
    while IFS= read -r line; do
        line="${line#"$tree"/}"
        for file in "${files[@]}"; do
            [[ "$line" == "$file":* ]] || continue
            named=$((named + 1))
            [[ "$line" == "$outcome":* ]] || elsewhere=$((elsewhere + 1))
            break
        done
    done <"$case_folder/output"
    local wrong=""
    case "$outcome" in
        pass) [ "$status" -eq 0 ] && [ "$named" -eq 0 ] || wrong="it refused the tree" ;;
        -) [ "$status" -eq 1 ] && [ "$named" -eq 0 ] || wrong="it did not refuse the tree alone" ;;
        *) [ "$status" -eq 1 ] && [ "$named" -gt 0 ] && [ "$elsewhere" -eq 0 ] \
            || wrong="it did not name $outcome alone" ;;
    esac
    if [ -n "$wrong" ]; then
        echo "FAIL: $name: $wrong (exit $status):"
        sed 's/^/    /' "$case_folder/output"
        failures=$((failures + 1))
        return
    fi
    echo "done: $name"
}

# Ends the test: 1 on any failure, else 0.
finish_cases() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failures"
        exit 1
    fi
    echo "PASS: every case"
}
