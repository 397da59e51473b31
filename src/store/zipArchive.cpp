/*
 * Builds zip archives in memory with libzip and reads them back into names and bytes. Writing adds
 * the members to an empty source, lets zip_close write the archive into it, then copies the bytes
 * out through a second reference held on that source. Reading collects the members in a local
 * vector and hands it over only after the last one has passed, so a failure leaves the caller's
 * list empty.
 */
#include "store/zipArchive.h"

#include <zip.h>

#include <memory>

namespace rw {
namespace {

// Discarding writes nothing, so an early return abandons the archive and frees the handle.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string errorText(zip_error_t* e) { return zip_error_strerror(e); }

// The source's bytes after zip_close wrote the archive into it.
bool sourceBytes(zip_source_t* src, std::string& out, std::string& error) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(src, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(src) < 0) {
    error = errorText(zip_source_error(src));
    return false;
  }
  out.assign(st.size, '\0');
  const zip_int64_t got = st.size ? zip_source_read(src, out.data(), st.size) : 0;
  zip_source_close(src);
  // A short read and libzip's -1 for an error both differ from the size.
  if (got != static_cast<zip_int64_t>(st.size)) {
    error = "the archive could not be read back";
    return false;
  }
  return true;
}

}  // namespace

bool makeZipArchive(const std::vector<ArchiveMember>& members, platform::CalendarDate day,
                    std::string& archive, std::string& error) {
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &e);
  if (!src) {
    error = errorText(&e);
    zip_error_fini(&e);
    return false;
  }
  zip_t* raw = zip_open_from_source(src, ZIP_TRUNCATE, &e);
  if (!raw) {
    error = errorText(&e);
    zip_error_fini(&e);
    // A failed open leaves the source with the caller; a successful one takes it over.
    zip_source_free(src);
    return false;
  }
  zip_error_fini(&e);
  zip_source_keep(src);  // kept past zip_close, to read the archive from
  ZipHandle z(raw);
  // DOS packs the date in 16 bits: years from 1980, month, day; the time of day is left 00:00.
  const int year = day.year < 1980 ? 1980 : day.year;
  // For 15 March 1994 this gives 14 << 9 | 3 << 5 | 15 = 7279. A year before 1980 is raised to
  // 1980, as the year's bits cannot hold a negative number.
  const auto dosDate = static_cast<zip_uint16_t>(((year - 1980) << 9) | (day.month << 5) | day.day);
  bool ok = true;
  for (const ArchiveMember& m : members) {
    // The source refers to the member's bytes without copying them, so members must stay unchanged
    // until zip_close has read them.
    zip_source_t* data = zip_source_buffer(z.get(), m.bytes.data(), m.bytes.size(), 0);
    const zip_int64_t index = data ? zip_file_add(z.get(), m.name.c_str(), data, ZIP_FL_ENC_CP437) : -1;
    if (index < 0) {
      // zip_file_add takes the source over only when it succeeds.
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    const auto k = static_cast<zip_uint64_t>(index);
    ok = zip_set_file_compression(z.get(), k, ZIP_CM_DEFLATE, 9) == 0 &&
         zip_file_set_dostime(z.get(), k, 0, dosDate, 0) == 0;
    if (!ok) break;
  }
  if (!ok) {
    error = zip_strerror(z.get());
    zip_source_free(src);
    return false;
  }
  // A failed zip_close leaves the handle open, and z still discards it on return.
  if (zip_close(z.get()) < 0) {
    error = zip_strerror(z.get());
    zip_source_free(src);
    return false;
  }
  z.release();  // zip_close freed it
  const bool read = sourceBytes(src, archive, error);
  zip_source_free(src);
  return read;
}

bool readZipArchive(const std::string& archive, std::vector<ArchiveMember>& members, std::string& error) {
  members.clear();
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &e);
  zip_t* raw = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
  if (!raw) {
    error = "it is not a sound zip archive (" + errorText(&e) + ")";
    zip_error_fini(&e);
    if (src) zip_source_free(src);
    return false;
  }
  zip_error_fini(&e);
  ZipHandle z(raw);
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  std::vector<ArchiveMember> read;
  for (zip_int64_t k = 0; k < count; ++k) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(k), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      error = "a member cannot be read (" + std::string(zip_strerror(z.get())) + ")";
      return false;
    }
    ArchiveMember m{st.name, std::string(st.size, '\0')};
    if (!m.name.empty() && m.name.back() == '/') {
      error = "it holds a folder, " + m.name;
      return false;
    }
    zip_file_t* f = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(k), 0);
    if (!f) {
      error = m.name + " cannot be read (" + std::string(zip_strerror(z.get())) + ")";
      return false;
    }
    // Reading to the end is what makes libzip test the checksum.
    zip_int64_t got = st.size ? zip_fread(f, m.bytes.data(), st.size) : 0;
    char extra;
    // One byte more is asked for and must give 0, the end of the data. For an empty member this is
    // the only read.
    const zip_int64_t more = got == static_cast<zip_int64_t>(st.size) ? zip_fread(f, &extra, 1) : -1;
    // Copied before zip_fclose, which frees the text along with the file.
    const std::string why = zip_file_strerror(f);
    zip_fclose(f);
    if (got != static_cast<zip_int64_t>(st.size) || more != 0) {
      error = m.name + " is damaged (" + why + ")";
      return false;
    }
    read.push_back(std::move(m));
  }
  members = std::move(read);
  return true;
}

}  // namespace rw
