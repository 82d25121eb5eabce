/*
 * Builds, splits and checks salted SHA-256 password hashes in the format the header describes, and
 * screens new passwords by length and against a list of common ones. Each hash text goes through
 * split_fields, which records where each ':'-separated field starts and how long it is without
 * copying anything. The version and length checks then yield the digit count N.
 * append_salted_digest rebuilds the hashed text from those fields and a password; making,
 * regenerating and checking a hash all end there, after the same size checks that keep the
 * password from being cut off. Failures go to debug_message, and append_shown_part decides how
 * much of a hash may appear in them.
 */
#include "password_hash.h"

#include <string.h>

#include "debug_log.h"
#include "sha256.h"
#include "string_helpers.h"
#include "word_parse.h"

namespace
{
// The four ':'-separated fields of a hash text (the hash field only for a
// full hash).
struct hash_fields
{
  // Each field's start within the original text; a field is not terminated at its ':', so only
  // length[i] bounds it.
  const char *field[4];
  int length[4];
  // Counts every ':' seen, including any past the fourth field; callers compare it with 2 or 3 to
  // reject a malformed text.
  int colons;
};

void split_fields(const char *text, hash_fields *f)
{
  memset(f, 0, sizeof(*f));
  int n = 0;
  f->field[0] = text;
  for (const char *p = text; *p; p++)
  {
    if (*p != ':')
    {
      // Once a fourth ':' has been passed (n is 4), further characters count toward no field, but
      // colons still grows, so the text is refused as malformed.
      if (n < 4)
        f->length[n]++;
      continue;
    }
    f->colons++;
    if (++n < 4)
      f->field[n] = p + 1;
  }
  // Fields the text never reached point at "" instead of staying null; for example "00:20" leaves
  // field[2] and field[3] empty.
  for (int i = n + 1; i < 4; i++)
    f->field[i] = "";
}

// The digit count of a two-hex-digit length field, or -1.
int digit_count(const char *field)
{
  // The second digit is read only when the first is hex; "20" gives 2*16+0 = 32, and "ff" gives
  // 255, the largest N.
  int high = hex_digit_value(field[0]), low = high < 0 ? -1 : hex_digit_value(field[1]);
  if (high < 0 || low < 0)
    return -1;
  return high * 16 + low;
}

// What a report may show of a hash text: at most its first three fields
// (version, length, salt), and of a full hash never its last field.
void append_shown_part(zorv_text_buffer *msg, const char *text, int is_h1)
{
  // By default the shown part ends at the last ':', so "00:20:ab:<digest>" shows "00:20:ab"; with
  // no ':' at all, nothing appears between the quotes.
  const char *last = strrchr(text, ':');
  const char *end = last ? last : text;
  int colons = 0;
  // A third ':' ends the shown part even when more follow, so at most version, length and salt
  // appear.
  for (const char *p = text; *p; p++)
    if (*p == ':' && ++colons == 3)
    {
      end = p;
      break;
    }
  // An h1 text with exactly two colons has no digest field, so all of it is shown, for example
  // "00:20:ab".
  if (is_h1 && colons == 2)
    end = text + strlen(text);
  msg->append("'");
  for (const char *p = text; p < end; p++)
    msg->append_char(*p);
  msg->append("'");
}

void hash_warning(const char *what, const char *text, int is_h1)
{
  zorv_text_buffer msg;
  msg.append("Warning in zorv_check_password_hash(), ");
  msg.append(what);
  msg.append(is_h1 ? " h1 input " : " reference input ");
  append_shown_part(&msg, text, is_h1);
  debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
}

// Checks version and length fields; the digit count, or -1 after a report.
int checked_digit_count(const hash_fields &f, const char *text, int is_h1)
{
  // digit_count runs only on a length field of exactly two characters; any other length, or an N
  // below 32, gives -1 after a report.
  int n = f.length[1] == 2 ? digit_count(f.field[1]) : -1;
  if (f.length[0] != 2 || n < ZORV_PASSWORD_MIN_DIGITS)
  {
    hash_warning("got bad version or length field in", text, is_h1);
    return -1;
  }
  // Only version "00" is known; the check above has already made sure this field has two
  // characters.
  if (strncmp(f.field[0], "00", 2) != 0)
  {
    hash_warning("got bad version for", text, is_h1);
    return -1;
  }
  return n;
}

// Splits an h1 (three fields) or a full hash (four) and checks its version
// and length fields; the digit count, or -1 after a report.
int parsed_digit_count(const char *text, hash_fields *f, int is_h1)
{
  split_fields(text, f);
  // A full hash needs exactly three ':' and an h1 exactly two, so a salt that holds ':' fails
  // here.
  if (f->colons != (is_h1 ? 2 : 3))
  {
    hash_warning("got malformed", text, is_h1);
    return -1;
  }
  return checked_digit_count(*f, text, is_h1);
}

int password_too_long(const char *password, const char *function)
{
  if (strlen(password) <= ZORV_PASSWORD_MAX_LENGTH)
    return 0;
  zorv_text_buffer msg;
  msg.append_format("Error in %s(), password longer than %d characters.", function, ZORV_PASSWORD_MAX_LENGTH);
  debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
  return 1;
}

// Length field, ':', salt, ':', password: the text that is hashed.
int salted_length(const hash_fields &f, const char *password)
{
  // For length field "20", salt "ab" and password "secret" this gives 2+1+2+1+6 = 12, the length
  // of "20:ab:secret".
  return 2 + 1 + f.length[2] + 1 + (int)strlen(password);
}

// A salt so long that the password would fall off the end of the hashed
// text would let any password check out: such a pair is refused.
int salted_text_fits(const hash_fields &f, const char *password, const char *function)
{
  if (salted_length(f, password) <= ZORV_TEXT_BUFFER_SIZE - 1)
    return 1;
  zorv_text_buffer msg;
  msg.append_format("Error in %s(), salt of %d characters too long to hash with the password.", function,
                    f.length[2]);
  debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
  return 0;
}

// Appends the first n digits of SHA-256 of length-field ":" salt ":"
// password (the caller has made sure they fit); the salted text is wiped
// afterwards.
void append_salted_digest(zorv_text_buffer *out, const hash_fields &f, const char *password, int n)
{
  zorv_text_buffer salted;
  // The two length digits are copied exactly as written in the hash, so the hashed text uses the
  // same spelling of N.
  salted.append_char(f.field[1][0]);
  salted.append_char(f.field[1][1]);
  salted.append_char(':');
  // The salt is copied by its counted length because field[2] points into the hash text and runs
  // on past the next ':'.
  for (int i = 0; i < f.length[2]; i++)
    salted.append_char(f.field[2][i]);
  salted.append_char(':');
  salted.append(password);
  zorv_sha256_hex_append(out, salted.text(), n);
  secure_wipe(&salted, sizeof(salted));
}

int constant_time_equal(const char *a, const char *b, int n)
{
  // Every byte is XORed and ORed in with no early exit, so the time taken does not depend on where
  // the first difference lies; callers make sure both sides hold n bytes.
  unsigned char diff = 0;
  for (int i = 0; i < n; i++)
    diff |= (unsigned char)(a[i] ^ b[i]);
  return diff == 0;
}

void report_extract(const char *function, const char *problem)
{
  zorv_text_buffer msg;
  msg.append_format("Error in %s(), %s full_hash.", function, problem);
  debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
}

// The position of the last ':' of a full hash, or nullptr after a report.
const char *last_colon(const char *full_hash, const char *function)
{
  if (!full_hash)
  {
    report_extract(function, "NULL");
    return nullptr;
  }
  const char *colon = strrchr(full_hash, ':');
  // A hash with no ':', or with its last ':' at the very start, has no header and is refused.
  if (!colon || colon == full_hash)
  {
    report_extract(function, "malformed");
    return nullptr;
  }
  return colon;
}
}  // namespace

int zorv_make_password_hash(zorv_text_buffer *out, const char *salt, const char *password)
{
  if (!out)
    return 0;
  // A missing salt or password is hashed as the text "(null)" rather than refused.
  if (!salt)
    salt = "(null)";
  if (!password)
    password = "(null)";
  if (password_too_long(password, "zorv_make_password_hash"))
    return 0;
  // A ':' in the salt would shift the fields, so the hash could never be split back into the same
  // salt.
  if (strchr(salt, ':'))
  {
    debug_message("Error in zorv_make_password_hash(), salt may not contain ':'.", LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  hash_fields f;
  // Borrows the fields of "00:20:" so that field[1] is "20" with length 2 for
  // append_salted_digest; the salt field is then pointed at salt by hand.
  split_fields("00:20:", &f);
  f.field[2] = salt;
  f.length[2] = (int)strlen(salt);
  if (!salted_text_fits(f, password, "zorv_make_password_hash"))
    return 0;
  // The whole hash must fit too, or its digest would be cut.
  if (out->length() + 6 + f.length[2] + 1 + ZORV_PASSWORD_MIN_DIGITS > ZORV_TEXT_BUFFER_SIZE - 1)
  {
    // The check above adds what out already holds, 6 for "00:20:", the salt's length, 1 for ':'
    // and 32 digits.
    debug_message("Error in zorv_make_password_hash(), salt too long for the hash text.", LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  for (const char *p = "00:20:"; *p; p++)
    out->append_char_bounded(*p);
  for (const char *p = salt; *p; p++)
    out->append_char_bounded(*p);
  out->append_char_bounded(':');
  // For salt "ab" and password "secret", this appends "00:20:ab:" and then the first 32 hex digits
  // of SHA-256 of "20:ab:secret".
  append_salted_digest(out, f, password, ZORV_PASSWORD_MIN_DIGITS);
  return 1;
}

int zorv_password_extract_h1_header(zorv_text_buffer *out, const char *full_hash)
{
  const char *colon = last_colon(full_hash, "zorv_password_extract_h1_header");
  // out is tested only after last_colon, so a bad full_hash is reported even when out is null.
  if (!colon || !out)
    return 0;
  // For "00:20:ab:<digest>" this appends "00:20:ab", the h1 header.
  for (const char *p = full_hash; p < colon; p++)
    out->append_char_bounded(*p);
  return 1;
}

int zorv_password_extract_final_hash(zorv_text_buffer *out, const char *full_hash)
{
  const char *colon = last_colon(full_hash, "zorv_password_extract_final_hash");
  if (!colon || !out)
    return 0;
  for (const char *p = colon + 1; *p; p++)
    out->append_char_bounded(*p);
  // A hash ending in ':' appends nothing and gives 0.
  return colon[1] != 0;
}

int zorv_password_regenerate_final_hash_from_h1(zorv_text_buffer *out, const char *h1, const char *password)
{
  if (!h1 || !password)
  {
    debug_message(!h1 ? "Error in zorv_password_regenerate_final_hash_from_h1(), NULL h1."
                      : "Error in zorv_password_regenerate_final_hash_from_h1(), NULL password.",
                  LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  if (!out || password_too_long(password, "zorv_password_regenerate_final_hash_from_h1"))
    return 0;
  hash_fields f;
  // The h1 is parsed as three fields, so its length field supplies N; the N digits appended here,
  // placed after h1 and a ':', form the full hash.
  int n = parsed_digit_count(h1, &f, 1);
  if (n < 0 || !salted_text_fits(f, password, "zorv_password_regenerate_final_hash_from_h1"))
    return 0;
  append_salted_digest(out, f, password, n);
  return 1;
}

int zorv_check_password_hash(const char *full_hash, const char *password)
{
  // An empty hash or password never matches and is not reported.
  if (!full_hash || !password || !*full_hash || !*password)
    return 0;
  if (password_too_long(password, "zorv_check_password_hash"))
    return 0;
  hash_fields f;
  int n = parsed_digit_count(full_hash, &f, 0);
  if (n < 0)
    return 0;
  // The final field must hold exactly the N digits its length field declares, so the comparison
  // below reads exactly n bytes of it.
  if (n != f.length[3])
  {
    zorv_text_buffer msg;
    msg.append_format("Warning in zorv_check_password_hash(), declared length of %d did not match real length of "
                      "%d for reference input ",
                      n, f.length[3]);
    append_shown_part(&msg, full_hash, 0);
    debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  if (!salted_text_fits(f, password, "zorv_check_password_hash"))
    return 0;
  zorv_text_buffer computed;
  append_salted_digest(&computed, f, password, n);
  // The length test runs first, so a digest that came out shorter than n is never compared past
  // its end and counts as a mismatch.
  int equal = computed.length() == n && constant_time_equal(computed.text(), f.field[3], n);
  // The computed digest is wiped whether or not it matched.
  secure_wipe(&computed, sizeof(computed));
  return equal;
}

namespace
{
// Common passwords, compared byte for byte.
const char *const common_passwords[] = {
    "123456", "password", "12345678", "qwerty", "123456789", "12345", "1234", "111111",
    "1234567", "dragon", "123123", "baseball", "abc123", "football", "monkey", "letmein",
    "696969", "shadow", "master", "666666", "qwertyuiop", "123321", "mustang", "1234567890",
    "michael", "654321", "superman", "1qaz2wsx", "7777777", "121212", "000000", "qazwsx",
    "123qwe", "killer", "trustno1", "jordan", "jennifer", "zxcvbnm", "asdfgh", "hunter",
    "buster", "soccer", "harley", "batman", "andrew", "tigger", "sunshine", "iloveyou",
    "2000", "charlie", "robert", "thomas", "hockey", "ranger", "daniel", "starwars",
    "klaster", "112233", "george", "computer", "michelle", "jessica", "pepper", "1111",
    "zxcvbn", "555555", "11111111", "131313", "freedom", "777777", "pass", "maggie",
    "159753", "aaaaaa", "ginger", "princess", "joshua", "cheese", "amanda", "summer",
    "love", "ashley", "nicole", "chelsea", "biteme", "matthew", "access", "yankees",
    "987654321", "dallas", "austin", "thunder", "taylor", "matrix", "william", "corvette",
    "hello", "martin", "heather", "secret", "merlin", "diamond", "1234qwer", "gfhjkm",
    "hammer", "silver", "222222", "88888888", "anthony", "justin", "test", "bailey",
    "q1w2e3r4t5", "patrick", "internet", "scooter",
};
// Adding or removing a common password requires this count to change as well.
static_assert(sizeof(common_passwords) / sizeof(common_passwords[0]) == 116, "the list has 116 entries");
}  // namespace

int zorv_password_is_acceptable(const char *password)
{
  if (!password)
    return 0;
  size_t length = strlen(password);
  // Six characters is the shortest length accepted; the upper bound is the one password_too_long
  // enforces, so a password accepted here is not refused for its length when hashed.
  if (length < 6 || length > ZORV_PASSWORD_MAX_LENGTH)
    return 0;
  // Only exact matches are refused, and only after the length test.
  for (const char *common : common_passwords)
    if (strcmp(password, common) == 0)
      return 0;
  return 1;
}
