#include "web/WebSignature.h"

#include "web/MD5.h"

int WebSignature::keyIndex(const std::string& signedId)
{
  if (signedId.size() < 2) {
    return -1;
  }
  const auto byte = static_cast<signed char>(signedId[signedId.size() - 2]);
  const int index = byte % kKeyCount;
  return index < 0 ? -1 : index;
}

std::string WebSignature::sign(const std::string& text, const std::string& key)
{
  MD5 digest(text + key);
  return digest.toString();
}

std::string WebSignature::couponText(int pk, long long change, const std::string& payId)
{
  return std::to_string(pk) + std::to_string(change) + payId;
}

std::string WebSignature::currencyText(int pk, const std::string& name, long long amount, const std::string& payId)
{
  return std::to_string(pk) + name + std::to_string(amount) + payId + kReason;
}

std::string WebSignature::valuesText(const std::vector<std::pair<std::string, std::string>>& pairs, int pk,
                                     const std::string& serial)
{
  std::string text;
  for (const auto& [key, value] : pairs) {
    text += key + value;
  }
  return text + std::to_string(pk) + serial + kReason;
}

std::string WebSignature::loginToken(const std::string& account, const std::string& name, const std::string& salt)
{
  MD5 digest(account + name + salt);
  return digest.toString();
}
