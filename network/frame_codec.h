#ifndef NETWORK_FRAME_CODEC_H
#define NETWORK_FRAME_CODEC_H

// Wire frame: body size (16 bits, little-endian), crypto type (always 0),
// then the body: a type byte and the content. Type bit 0x01: the content is
// a zlib stream; bit 0x10: the (inflated) content is a bundle of
// length-prefixed packets.
#define FRAME_HEADER_SIZE 3
#define FRAME_MAX_PACKET 65000
#define FRAME_MAX_BODY 65529
#define FRAME_BUFFER_SIZE 65530
#define FRAME_BUNDLE_BUFFER_SIZE 65532
#define FRAME_TYPE_COMPRESSED 0x01
#define FRAME_TYPE_BUNDLE 0x10
#define FRAMER_FLAG_COMPRESS 0x01
#define FRAMER_FLAG_BUNDLE 0x10

#endif
