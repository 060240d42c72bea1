# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the build folder,
# or scripts/package. The shared libraries the program links give most of the dependencies;
# what Qt loads only at run time (the QML modules the interface and the slides import, the
# media back end that plays sounds) is named here, as no linker sees it.
set(CPACK_PACKAGE_NAME vorelian)
set(CPACK_PACKAGE_VENDOR Orvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "present timed stimuli in functional MRI experiments")
# Debian wraps the long description; each line of it becomes a line of the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vorelian keeps images, sounds and texts in a tagged archive, composes timed"
    "slides from them and strings them into a timeline counted in scanner"
    "repetition times. A run waits for the scanner's trigger, counts down the"
    "dummy scans and switches slides on a millisecond clock, full screen; every"
    "planned and actual onset and every response-button press is logged, for"
    "review and export as a spreadsheet or as BIDS events.")
# A real address belongs here when a lab publishes the package (-DVORELIAN_PACKAGE_CONTACT=...);
# the default's ".invalid" domain says that it is none. Windows builds name the vendor.
if(NOT VORELIAN_PACKAGE_CONTACT)
    set(VORELIAN_PACKAGE_CONTACT Orvik)
endif()
set(CPACK_PACKAGE_CONTACT ${VORELIAN_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(VORELIAN_PRODUCT_URL)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VORELIAN_PRODUCT_URL})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VORELIAN_RUNTIME_PACKAGES
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-controls
    qml-module-qtquick-controls2 qml-module-qtquick-dialogs qml-module-qtquick-layouts
    qml-module-qtqml-models2 qml-module-qtgraphicaleffects qml-module-qtcharts
    qml-module-qtmultimedia qml-module-qt-labs-platform
    libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
list(JOIN VORELIAN_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# A run's sounds go to ALSA's default output; on a desktop with PulseAudio or PipeWire the ALSA
# plugins route it there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2-plugins)

set(CPACK_GENERATOR DEB)
include(CPack)
