// The yardstick of the command line's patch: a bare program that opens the database with SQLite
// alone, reads a preset row and its offsets row, and writes the same bytes into the target in
// place, with no checks, no backup and no whole-file replace.
//   cli_patch_bare DATABASE TABLE PRESET TARGET FIELDS
// FIELDS holds one line per column: "N" (a 4-byte number) or "T <room>" (a text filling its room).

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Field {
  bool number = true;
  unsigned room = 4;
};

std::vector<std::string> ReadRow(sqlite3* db, const std::string& sql) {
  std::vector<std::string> row;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return row;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const unsigned char* text = sqlite3_column_text(statement, column);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(statement);
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: cli_patch_bare DATABASE TABLE PRESET TARGET FIELDS\n");
    return 2;
  }
  std::vector<Field> fields;
  std::ifstream fieldFile(argv[5]);
  for (std::string kind; fieldFile >> kind;) {
    Field field;
    field.number = kind == "N";
    if (!field.number) fieldFile >> field.room;
    fields.push_back(field);
  }

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  const std::string table = argv[2];
  const std::vector<std::string> values =
      ReadRow(db, "SELECT * FROM \"" + table + "\" WHERE rowid = " + argv[3] + ";");
  const std::vector<std::string> offsets =
      ReadRow(db, "SELECT * FROM \"" + table + "_OFFS\" LIMIT 1;");
  sqlite3_close(db);
  if (values.size() != fields.size() || offsets.size() != fields.size()) return 1;

  FILE* target = std::fopen(argv[4], "r+b");
  if (!target) return 1;
  for (size_t column = 0; column < values.size(); ++column) {
    const std::string& value = values[column];
    if (value.empty() || offsets[column].empty()) continue;
    const long position = std::strtol(offsets[column].c_str(), nullptr, 16);
    std::string bytes;
    if (fields[column].number) {
      const auto number = static_cast<unsigned long>(std::strtol(value.c_str(), nullptr, 10));
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(number >> shift));
    } else {
      bytes = value;  // the built-in texts are plain ASCII
      bytes.resize(fields[column].room, '\0');
    }
    std::fseek(target, position, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), target);
  }
  return std::fclose(target) == 0 ? 0 : 1;
}
