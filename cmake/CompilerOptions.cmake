# Warnings for the project's own targets; call varnetto_target_defaults(<target>) on each.
function(varnetto_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VARNETTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sanitizers apply to everything, Qt-using code included, so that one build checks the whole program.
if(VARNETTO_SANITIZE)
  add_compile_options(-fsanitize=${VARNETTO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VARNETTO_SANITIZE})
endif()

# The fuzz build instruments every library the targets link, so coverage reaches the code under test.
if(VARNETTO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
