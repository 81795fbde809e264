# The Linux cross builds (./build-linux-cross) under qemu, against this build: for
# each architecture a fixture installs its packages and one builds it, once a run;
# then the capture tool's output against this build's, the ARM packages and their
# intros on a virtual X server, and s390x's build-time tools. Skipped, saying
# so, where the packages cannot be installed.
set(linux_tests ${CMAKE_CURRENT_LIST_DIR})
set(linux_builds ${PROJECT_SOURCE_DIR}/build-cross)
foreach(arch arm64 armhf s390x)
  marivane_test(linux_packages_${arch} LABELS linux_cross INSTALL PACKAGES linux_${arch} SETUP linux_packages_${arch}
                TIMEOUT 1800)
  marivane_test(linux_build_${arch} LABELS linux_cross PACKAGES linux_${arch} SETUP linux_${arch}
                REQUIRES linux_packages_${arch} TIMEOUT 1800
                COMMAND ${PROJECT_SOURCE_DIR}/build-linux-cross ${arch})
  marivane_test(linux_capture_${arch} LABELS linux_cross PACKAGES linux_${arch} REQUIRES linux_${arch}
                COMMAND bash ${linux_tests}/capture_test.sh ${arch} $<TARGET_FILE:marivane-capture>
                        ${linux_builds}/${arch})
endforeach()
foreach(arch arm64 armhf)
  marivane_test(linux_package_${arch} LABELS linux_cross PACKAGES linux_${arch} REQUIRES linux_${arch}
                COMMAND bash ${linux_tests}/package_test.sh ${arch} ${linux_builds}/${arch} ${PROJECT_VERSION})
  marivane_test(linux_intro_${arch} LABELS linux_cross PACKAGES linux_${arch} REQUIRES linux_${arch}
                COMMAND bash ${linux_tests}/intro_test.sh ${linux_builds}/${arch} $<TARGET_FILE:marivane-capture>)
endforeach()
marivane_test(linux_tools_s390x LABELS linux_cross PACKAGES linux_s390x REQUIRES linux_s390x
              COMMAND bash ${linux_tests}/tools_test.sh ${linux_builds}/s390x $<TARGET_FILE:make_images>
                      ${PROJECT_SOURCE_DIR}/resources)
