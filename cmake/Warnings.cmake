# Project-wide compile flags: warnings, sanitizers.
add_library(tessalune_flags INTERFACE)
target_compile_options(tessalune_flags INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(TESSALUNE_WERROR)
  target_compile_options(tessalune_flags INTERFACE -Werror)
endif()

if(TESSALUNE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
elseif(TESSALUNE_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz programs link its driver.
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san} -fsanitize=fuzzer-no-link)
  add_link_options(${_san})
elseif(TESSALUNE_TSAN)
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
