#include "services/RAVazuDedozav.h"

RAVazuDedozav* RAVazuDedozav::getInstance()
{
  static RAVazuDedozav* wrapper = new RAVazuDedozav();
  return wrapper;
}
