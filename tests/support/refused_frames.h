// A frame of each kind the unframer refuses, for the tests that send them
// as a hostile server would; "" for a kind not known here, which those
// tests report, so that a check added to the unframer gets a frame here.
#ifndef TESTS_SUPPORT_REFUSED_FRAMES_H
#define TESTS_SUPPORT_REFUSED_FRAMES_H

#include <zlib.h>

#include <string>

#include "socket_packet_unframer.h"

inline std::string frame_header(int size, int crypto = 0)
{
  return std::string{(char)(size & 0xff), (char)((size >> 8) & 0xff), (char)crypto};
}

// A frame around a body (its type byte and content).
inline std::string frame_of_body(const std::string &body) { return frame_header((int)body.size()) + body; }

// A plain frame of one packet of the type with the payload.
inline std::string frame_of_packet(int type, const std::string &payload)
{
  return frame_of_body(std::string(1, '\0') + (char)(type & 0xff) + (char)((type >> 8) & 0xff) + payload);
}

inline std::string zlib_packed(const std::string &content)
{
  uLongf size = compressBound(content.size());
  std::string out(size, '\0');
  compress2((Bytef *)&out[0], &size, (const Bytef *)content.data(), content.size(), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

inline std::string refused_frame(int kind)
{
  std::string packet("\x00\x11ok", 4);
  switch (kind)
  {
    case UNFRAMER_BAD_SIZE:
      return frame_header(0);
    case UNFRAMER_CRYPTO:
      return frame_header(5, 1) + '\0' + packet;
    case UNFRAMER_COMPRESSION:
      return frame_of_body('\x02' + packet);
    case UNFRAMER_EMPTY:
      return frame_of_body(std::string(1, '\0'));
    case UNFRAMER_INFLATE_FAILED:
      return frame_of_body('\x01' + std::string(8, 'J'));
    case UNFRAMER_INFLATE_LEFTOVER:
      return frame_of_body('\x01' + zlib_packed(packet) + "junk");
    case UNFRAMER_INNER_SIZE:
      return frame_of_body('\x10' + std::string("\x09\x00\x00\x11q", 5));
    case UNFRAMER_NO_INNER_FRAME:
      return frame_of_body(std::string("\x10\x00", 2));
  }
  return "";
}

#endif
