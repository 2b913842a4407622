# Locates the fonts the renderer and the art tool use; all come from Debian packages.
function(jl_find_font var)
  find_file(${var} NAMES ${ARGN}
    PATHS /usr/share/fonts/truetype /usr/share/fonts/opentype
    PATH_SUFFIXES noto dejavu ancient-scripts noto-cjk truetype/noto opentype/noto
    NO_DEFAULT_PATH)
  if(NOT ${var})
    message(WARNING "font not found: ${ARGN}")
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()

jl_find_font(JL_FONT_UI NotoSans-Bold.ttf DejaVuSans-Bold.ttf)
jl_find_font(JL_FONT_UI_REGULAR NotoSans-Regular.ttf DejaVuSans.ttf)
jl_find_font(JL_FONT_SYMBOLS NotoSansSymbols2-Regular.ttf Symbola.ttf Symbola_hint.ttf)
jl_find_font(JL_FONT_SYMBOLA Symbola.ttf Symbola_hint.ttf)
jl_find_font(JL_FONT_CJK NotoSerifCJK-Bold.ttc NotoSansCJK-Bold.ttc NotoSansCJK-Regular.ttc)
jl_find_font(JL_FONT_EMOJI NotoColorEmoji.ttf)
