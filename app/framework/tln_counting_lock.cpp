/*
 * Counts nested locks and calls back only when the count leaves or returns to zero: two Lock calls
 * and two Unlock calls report true once and false once.
 */
#include "app/framework/tln_counting_lock.h"

namespace TellunTln {

TlnCountingLock::TlnCountingLock(std::function<void(bool)> changeDelegate) : m_changeDelegate(std::move(changeDelegate)) {
  Reset();
}

void TlnCountingLock::Lock() {
  bool first = m_cnt == 0;
  ++m_cnt;
  m_bLock = m_cnt > 0;
  // Called after the count and flag are updated, so the callback already sees the new state.
  if (first && m_changeDelegate) m_changeDelegate(true);
}

void TlnCountingLock::Unlock() {
  if (m_cnt <= 0) return;
  --m_cnt;
  m_bLock = m_cnt > 0;
  if (m_cnt == 0 && m_changeDelegate) m_changeDelegate(false);
}

void TlnCountingLock::Reset() {
  m_bLock = false;
  m_cnt = 0;
  if (m_changeDelegate) m_changeDelegate(false);
}

}  // namespace TellunTln
