# The Debian packages the project needs, and a helper that installs the missing ones.
run_packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxmp-dev libpng-dev
              libavformat-dev libavcodec-dev libavutil-dev libswresample-dev)
test_packages=("${run_packages[@]}" libgtest-dev libbenchmark-dev xvfb xdotool xauth bc procps openmpt123 python3 python3-xlib
               sox clang libclang-rt-14-dev valgrind desktop-file-utils appstream dpkg-dev groff-base ffmpeg lintian file weston
               tigervnc-standalone-server)
bench_packages=("${run_packages[@]}" libbenchmark-dev)
# The Windows builds (./build-windows) and their tests under Wine. The libraries are
# built from Debian's source packages, which dpkg-source unpacks; python3 writes the notices.
windows_build_packages=(cmake make g++ pkg-config dpkg-dev python3)
windows_packages=("${windows_build_packages[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                  binutils-mingw-w64-x86-64 wine wine64 xvfb xdotool xauth python3 python3-xlib python3-numpy ffmpeg bc)
windows_i686_packages=("${windows_build_packages[@]}" g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
                       binutils-mingw-w64-i686)
# The 32-bit intro under Wine (about 1 GB): wine32 is an i386 package, so the test
# command adds that architecture first (see ensure_architecture).
windows_i686_wine_packages=(wine32:i386)
# The web build and its tests in three engines (WebKit's MiniBrowser under Xvfb); their
# fixture adds Debian's npm where no npm came with Node. The site's icons and preview
# still come from a native build of the picture maker and the capture tool, hence the
# intro's own packages.
web_packages=("${run_packages[@]}" emscripten dpkg-dev python3 chromium firefox-esr webkit2gtk-driver xvfb nodejs)

# The Linux cross builds (./build-linux-cross ARCH) and their checks under qemu:
# Debian's cross compilers and the target's multiarch -dev packages.
linux_cross_packages=(cmake make g++ pkg-config dpkg-dev qemu-user-static python3 lintian ffmpeg file bc)
linux_arm64_packages=("${linux_cross_packages[@]}" crossbuild-essential-arm64 libsdl2-dev:arm64 libx11-dev:arm64
                      libxmp-dev:arm64 libpng-dev:arm64 xvfb xdotool xauth python3-xlib)
linux_armhf_packages=("${linux_cross_packages[@]}" crossbuild-essential-armhf libsdl2-dev:armhf libx11-dev:armhf
                      libxmp-dev:armhf libpng-dev:armhf xvfb xdotool xauth python3-xlib)
# The big-endian check: the capture tool and the build-time tools for s390x. Its
# libraries are unpacked into a folder (cmake/linux/sysroot.sh), as Debian's security
# archive has no s390x and the multiarch packages want the build machine's libc6 version.
linux_s390x_packages=("${linux_cross_packages[@]}" g++-s390x-linux-gnu gcc-s390x-linux-gnu)
linux_s390x_sysroot_packages=(libxmp4 libxmp-dev libpng16-16 libpng-dev zlib1g zlib1g-dev)

# ./release: every build above that makes an artifact, installed up front (the builds
# then run side by side, and apt lets one install run at a time), git for the source
# tarball and diffoscope for what --verify finds different.
release_packages=("${run_packages[@]}" dpkg-dev git python3 diffoscope "${windows_packages[@]}"
                  "${windows_i686_packages[@]}" "${web_packages[@]}" "${linux_arm64_packages[@]}"
                  "${linux_armhf_packages[@]}")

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

# Lets apt install packages of another architecture (i386 for wine32); like the
# packages, done as root and otherwise printed as the command to run.
ensure_architecture() {
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The $1 architecture is missing. Add it with:" >&2
        echo "  sudo dpkg --add-architecture $1 && sudo apt-get update" >&2
        exit 1
    fi
    dpkg --add-architecture "$1"
    apt-get update
}
