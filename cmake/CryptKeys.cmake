# Key strings of the enciphered files. A build reads only files written with its own values;
# each can be replaced at run time by the environment variable of the same name.
set(KX_CRYPT_KEY_LOCAL_DATA "2f20de193721b3d3ba2d9b1c2f1b5434d00db960871512d0d7dd702f8e401912"
    CACHE STRING "Key string of the save and local-data files (64 lower-case hexadecimal digits)")
set(KX_CRYPT_KEY_KEYCHAIN "4059B61A"
    CACHE STRING "Key string of the enciphered preference items (8 upper-case hexadecimal digits)")
set(KX_CRYPT_KEY_TEMPLATE "946C72D65739030104CEB99BD7DD76EF1BB79ECF9CD84614AB882C2AF3C47548"
    CACHE STRING "Template key string (64 upper-case hexadecimal digits)")
set(KX_CRYPT_KEY_MESSAGE "q7VfM2cR9xLw4TbN"
    CACHE STRING "Key string of the message file (16 letters and digits)")

foreach(check
    "KX_CRYPT_KEY_LOCAL_DATA;^[0-9a-f]+$;64"
    "KX_CRYPT_KEY_KEYCHAIN;^[0-9A-F]+$;8"
    "KX_CRYPT_KEY_TEMPLATE;^[0-9A-F]+$;64"
    "KX_CRYPT_KEY_MESSAGE;^[0-9A-Za-z]+$;16")
  list(GET check 0 var)
  list(GET check 1 pattern)
  list(GET check 2 len)
  string(LENGTH "${${var}}" actual)
  if(NOT "${${var}}" MATCHES "${pattern}" OR NOT actual EQUAL len)
    message(FATAL_ERROR "${var} must be ${len} characters matching ${pattern}")
  endif()
endforeach()
