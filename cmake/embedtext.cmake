# Builds a text file into a target as a C string, so that a usage text lives in one file
# that both the program and its manual page are made from.
function(pelorix_embed_text target text_file symbol)
    file(READ ${text_file} text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text_file})
    set(output ${CMAKE_BINARY_DIR}/generated/${symbol}.cpp)
    file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"// Generated from ${text_file} at configure time.
extern const char ${symbol}[] = R\"usage(@text@)usage\";
")
    target_sources(${target} PRIVATE ${output})
endfunction()
