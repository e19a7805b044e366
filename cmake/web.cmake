# The web build's output, all in the build folder, ready for a static host:
#   textquest.js, textquest.wasm   the game (Asyncify lets it sleep and wait
#                                  for keys as if it had the console to itself)
#   index.html, page.js            the page and its terminal's glue
#   xterm.js, xterm.css            the terminal, from the npm package
#                                  @xterm/xterm (web/package.json), which the
#                                  build installs into web/node_modules when
#                                  it is not there yet
set(TQ_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)
get_filename_component(TQ_WEB_DIR ${TQ_WEB_DIR} ABSOLUTE)

target_link_options(textquest PRIVATE
  -sASYNCIFY
  -sMODULARIZE=1
  -sEXPORT_NAME=createTextquest
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1)

set(TQ_XTERM_DIR ${TQ_WEB_DIR}/node_modules/@xterm/xterm)
find_program(TQ_NPM npm)
add_custom_command(
  OUTPUT ${TQ_XTERM_DIR}/lib/xterm.js ${TQ_XTERM_DIR}/css/xterm.css
  COMMAND ${TQ_NPM} ci --no-audit --no-fund
  WORKING_DIRECTORY ${TQ_WEB_DIR}
  DEPENDS ${TQ_WEB_DIR}/package.json ${TQ_WEB_DIR}/package-lock.json
  COMMENT "Installing the page's terminal (npm ci in web/)")

set(TQ_PAGE_FILES
  ${TQ_WEB_DIR}/index.html ${TQ_WEB_DIR}/page.js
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
add_custom_target(web_page ALL DEPENDS ${TQ_PAGE_COPIES})
