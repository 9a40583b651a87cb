# Our drawings, the SVG files beside this file, which the builds bake into pixels
# (ui/drawings/bake_pictures.cpp): the pictures are baked again whenever one of them changes.
set(VODAVAV_DRAWING_FILES)
foreach(drawing dirclosed diropen exit icon launch logo splash)
    list(APPEND VODAVAV_DRAWING_FILES ${CMAKE_CURRENT_LIST_DIR}/${drawing}.svg)
endforeach()
