# The browser page of a program: drovik.js, drovik.wasm and drovik.data (the packed resources),
# with the page's own files beside them in <build>/page, ready to serve.
set(DROVIK_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(DROVIK_PAGE_FILES index.html drovik-page.js manifest.webmanifest icon-192.png icon-512.png)
# The same list with commas, for a command line (a semicolon would split the argument).
list(JOIN DROVIK_PAGE_FILES "," DROVIK_PAGE_FILES_TEXT)
string(APPEND DROVIK_PAGE_FILES_TEXT ",drovik.js,drovik.wasm,drovik.data")

function(drovik_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${DROVIK_PAGE_DIR}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "--preload-file=${CMAKE_SOURCE_DIR}/client/assets@/resources/assets"
    "--preload-file=${CMAKE_SOURCE_DIR}/client/data@/resources/data"
    # Sounds and fonts are already compressed; the data file is served gzip by the server.
    "--exclude-file=*.txt")
  # A change of the packed resources must relink the page.
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/client/assets/*" "${CMAKE_SOURCE_DIR}/client/data/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${resources})
  set(copied)
  foreach(file IN LISTS DROVIK_PAGE_FILES)
    add_custom_command(OUTPUT "${DROVIK_PAGE_DIR}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/page/${file}" "${DROVIK_PAGE_DIR}/${file}"
      DEPENDS "${CMAKE_SOURCE_DIR}/web/page/${file}")
    list(APPEND copied "${DROVIK_PAGE_DIR}/${file}")
  endforeach()
  # The whole page: the program, the files beside it, and the service worker, whose cache is
  # named by a digest of everything it keeps (rewritten at each build: hashing takes moments).
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${DROVIK_PAGE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/page/sw.js.in
      "-DFILES=${DROVIK_PAGE_FILES_TEXT}" -P "${CMAKE_SOURCE_DIR}/web/stamp.cmake"
    DEPENDS ${copied} "${CMAKE_SOURCE_DIR}/web/page/sw.js.in"
    VERBATIM)
  add_dependencies(${target}_page ${target})
endfunction()
