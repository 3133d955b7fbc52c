// The framework includes jpeglib.h inside a namespace of its own and then takes
// `boolean` from that namespace. With MinGW, jpeglib.h uses the Windows headers'
// global `boolean` instead of declaring one: give the namespace its own name.
#include_next <jpeglib.h>
typedef ::boolean boolean;
