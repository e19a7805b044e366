# The web build's output, all in the build folder, ready for a static host:
#   textquest.js, textquest.wasm   the game (Asyncify lets it sleep and wait
#                                  for keys as if it had the console to itself)
#   index.html, page.js            the page and its terminal's glue
#   xterm.js, xterm.css            the terminal, from the npm package @xterm/xterm
#   fflate.js                      zip files for the save's download and upload,
#                                  from the npm package fflate
#   manifest.webmanifest, sw.js,   what lets the browser install the page as an
#   icon-192.png, icon-512.png     app and keep its files for play offline
#   page-files.txt                 the list of these files, for the packaging
# The npm packages (web/package.json, web/package-lock.json) are installed
# by `npm ci` into npm/ in the build folder; the source tree is left alone.
set(TQ_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)
get_filename_component(TQ_WEB_DIR ${TQ_WEB_DIR} ABSOLUTE)
get_filename_component(TQ_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The page's "load a save" checks the files with the game's own loaders.
target_sources(textquest PRIVATE ${TQ_SOURCE_ROOT}/src/app/save_import_web.cpp)

target_link_options(textquest PRIVATE
  -sASYNCIFY
  -sMODULARIZE=1
  -sEXPORT_NAME=createTextquest
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_tq_import_save)

set(TQ_NPM_DIR ${CMAKE_BINARY_DIR}/npm)
set(TQ_XTERM_DIR ${TQ_NPM_DIR}/node_modules/@xterm/xterm)
set(TQ_FFLATE_DIR ${TQ_NPM_DIR}/node_modules/fflate)
find_program(TQ_NPM npm)
add_custom_command(
  OUTPUT ${TQ_XTERM_DIR}/lib/xterm.js ${TQ_XTERM_DIR}/css/xterm.css ${TQ_FFLATE_DIR}/umd/index.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ_NPM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ_WEB_DIR}/package.json ${TQ_WEB_DIR}/package-lock.json ${TQ_NPM_DIR}
  COMMAND ${TQ_NPM} ci --no-audit --no-fund
  COMMAND ${CMAKE_COMMAND} -E touch ${TQ_XTERM_DIR}/lib/xterm.js ${TQ_XTERM_DIR}/css/xterm.css
          ${TQ_FFLATE_DIR}/umd/index.js
  WORKING_DIRECTORY ${TQ_NPM_DIR}
  DEPENDS ${TQ_WEB_DIR}/package.json ${TQ_WEB_DIR}/package-lock.json
  COMMENT "Installing the page's terminal and zip library (npm ci in the build folder)")

# The version shows on the page, and names the service worker's kept files.
set(TQ_VERSION ${PROJECT_VERSION})
configure_file(${TQ_WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
configure_file(${TQ_WEB_DIR}/sw.js ${CMAKE_BINARY_DIR}/sw.js @ONLY)
configure_file(${TQ_WEB_DIR}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest @ONLY)

set(TQ_PAGE_FILES
  ${TQ_WEB_DIR}/page.js ${TQ_WEB_DIR}/icon-192.png ${TQ_WEB_DIR}/icon-512.png
  ${TQ_XTERM_DIR}/lib/xterm.js ${TQ_XTERM_DIR}/css/xterm.css)
set(TQ_PAGE_COPIES)
foreach(f ${TQ_PAGE_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${f})
  list(APPEND TQ_PAGE_COPIES ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/fflate.js
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ_FFLATE_DIR}/umd/index.js ${CMAKE_BINARY_DIR}/fflate.js
  DEPENDS ${TQ_FFLATE_DIR}/umd/index.js)
list(APPEND TQ_PAGE_COPIES ${CMAKE_BINARY_DIR}/fflate.js)
add_custom_target(web_page ALL DEPENDS ${TQ_PAGE_COPIES})

# Every file of the page; the service worker keeps the same ones (sw.js).
file(WRITE ${CMAKE_BINARY_DIR}/page-files.txt
  "index.html\npage.js\ntextquest.js\ntextquest.wasm\nxterm.js\nxterm.css\nfflate.js\n"
  "manifest.webmanifest\nsw.js\nicon-192.png\nicon-512.png\n")
