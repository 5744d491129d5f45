/*
 * Builds JSON text by chained calls: construction opens the object, and finish() closes it and
 * copies the text out, so it is called once and last.
 */
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

// A compact JSON object written member by member in the order given.
class WebJsonWriter {
 public:
  WebJsonWriter() : _writer(_buffer) { _writer.StartObject(); }

  // Writes the name alone; exactly one value must follow, for instance through raw().
  WebJsonWriter& key(const std::string& name)
  {
    _writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    return *this;
  }
  WebJsonWriter& text(const std::string& name, const std::string& value)
  {
    key(name);
    _writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
  }
  WebJsonWriter& number(const std::string& name, long long value)
  {
    key(name);
    _writer.Int64(value);
    return *this;
  }
  rapidjson::Writer<rapidjson::StringBuffer>& raw() { return _writer; }
  std::string finish()
  {
    _writer.EndObject();
    return std::string(_buffer.GetString(), _buffer.GetSize());
  }

 private:
  // Must stay declared before the writer, which is constructed on it.
  rapidjson::StringBuffer _buffer;
  rapidjson::Writer<rapidjson::StringBuffer> _writer;
};
