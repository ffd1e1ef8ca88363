# shellcheck shell=bash
# What a test that is a script needs of the machine: sourced, not run. A missing tool skips the
# test with ctest's skip code (SKIP_RETURN_CODE in tests/CMakeLists.txt), naming the Debian
# package that brings it; scripts/setup --tests installs them all.
#     source "$(dirname "$0")/../requirements.sh"
#     require command=package... ; require_python python-module=package...

SKIP_CODE=77

skip_for() { # packages...
    local packages
    packages="$(printf '%s\n' "$@" | awk '!seen[$0]++' | paste -sd' ')"
    echo "SKIP: needs the Debian package(s) $packages: install them with scripts/install-packages --tests"
    exit "$SKIP_CODE"
}

require() { # command=package...
    local pair missing=()
    for pair in "$@"; do
        command -v "${pair%%=*}" >/dev/null 2>&1 || missing+=("${pair#*=}")
    done
    [ ${#missing[@]} -eq 0 ] || skip_for "${missing[@]}"
}

# A module of Debian's own Python, which the tests run whatever python3 comes first on the path.
require_python() { # module=package...
    local pair missing=()
    [ -x /usr/bin/python3 ] || skip_for python3
    for pair in "$@"; do
        /usr/bin/python3 -c "import ${pair%%=*}" >/dev/null 2>&1 || missing+=("${pair#*=}")
    done
    [ ${#missing[@]} -eq 0 ] || skip_for "${missing[@]}"
}
