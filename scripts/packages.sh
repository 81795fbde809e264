# The Debian packages the project needs, and a helper that installs the missing ones.
run_packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxmp-dev libpng-dev libisal-dev)
test_packages=("${run_packages[@]}" libgtest-dev libbenchmark-dev xvfb xdotool xauth bc procps openmpt123 python3 python3-xlib
               sox clang libclang-rt-14-dev valgrind desktop-file-utils dpkg-dev groff-base ffmpeg lintian file weston)
bench_packages=("${run_packages[@]}" libbenchmark-dev)
# The web build and its tests; tests/web/run.sh adds Debian's npm where no npm came with Node.
web_packages=(cmake g++ make emscripten dpkg-dev python3 chromium nodejs)

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}
