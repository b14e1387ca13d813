# Art is kept as SVG and sounds as sox recipes; both become runtime files in the build tree.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX sox REQUIRED)

file(GLOB ART_SVGS CONFIGURE_DEPENDS ${RUBOUT_CONTENT_DIR}/art/*.svg)
set(BUILT_TEXTURES)
foreach(svg ${ART_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${RUBOUT_BUILT_CONTENT_DIR}/textures/${stem}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RUBOUT_BUILT_CONTENT_DIR}/textures
    COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "art: ${stem}.svg"
    VERBATIM)
  list(APPEND BUILT_TEXTURES ${png})
endforeach()

set(SOUND_SCRIPT ${RUBOUT_CONTENT_DIR}/sounds/make_sounds.sh)
set(SOUND_STAMP ${RUBOUT_BUILT_CONTENT_DIR}/sounds/.stamp)
add_custom_command(
  OUTPUT ${SOUND_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RUBOUT_BUILT_CONTENT_DIR}/sounds
  COMMAND bash ${SOUND_SCRIPT} ${RUBOUT_BUILT_CONTENT_DIR}/sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${SOUND_STAMP}
  DEPENDS ${SOUND_SCRIPT}
  COMMENT "sounds"
  VERBATIM)

add_custom_target(rubout_content ALL DEPENDS ${BUILT_TEXTURES} ${SOUND_STAMP})
