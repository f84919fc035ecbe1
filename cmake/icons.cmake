# The icons that content names, extracted at build time from npm's @iconify-json/game-icons
# (installed by tools/setup.sh) into build/.../icons, where the platform reads them.
find_program(NODE_PROGRAM node REQUIRED)
set(DEADACRE_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(deadacre_icon_set ${PROJECT_SOURCE_DIR}/node_modules/@iconify-json/game-icons/icons.json)
file(GLOB_RECURSE deadacre_icon_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
add_custom_command(
    OUTPUT ${DEADACRE_ICON_DIR}/.stamp
    COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tools/icons/extract_icons.mjs ${deadacre_icon_set}
            ${PROJECT_SOURCE_DIR}/content ${DEADACRE_ICON_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/icons/extract_icons.mjs ${deadacre_icon_content}
    COMMENT "Extracting the icons that content names"
    VERBATIM)
add_custom_target(deadacre_icons ALL DEPENDS ${DEADACRE_ICON_DIR}/.stamp)
add_dependencies(platform deadacre_icons)
target_compile_definitions(platform PRIVATE DEADACRE_ICON_DIR="${DEADACRE_ICON_DIR}")
