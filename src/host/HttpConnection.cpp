/*
 * Carries one HTTP exchange over a non-blocking socket, moved on by repeated calls to Step(): look
 * up the host, try its addresses in turn, then send the request and feed the answer to the reader.
 * Outgoing bytes pass through one buffer, filled with the plain request or with what the TLS
 * session produces. Success and failure both end in the finished phase with the socket closed, and
 * AddWaitsTo() tells the main loop what the current phase waits for.
 */
#include "host/HttpConnection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "host/TlsSession.h"

namespace ludo {

HttpConnection::HttpConnection(const HttpUrl& target, std::string text, std::size_t maxBodyBytes,
                               std::shared_ptr<TlsContext> context)
    : url(target), request(std::move(text)), tlsContext(std::move(context)), reader(maxBodyBytes) {
  lookup.emplace(url.host, url.port);
}

HttpConnection::~HttpConnection() { CloseSocket(); }

void HttpConnection::CloseSocket() {
  if (fd >= 0) close(fd);
  fd = -1;
}

void HttpConnection::Fail(std::string reason) {
  // The first outcome stands: a later failure cannot replace the error or spoil a completed
  // answer.
  if (phase == Phase::Finished) return;
  error = std::move(reason);
  phase = Phase::Finished;
  CloseSocket();
}

void HttpConnection::Step() {
  if (phase == Phase::Lookup) {
    if (!lookup->Done()) return;
    addresses = lookup->Addresses();
    if (addresses.empty()) return Fail(lookup->Error());
    lookup.reset();
    phase = Phase::Connecting;
    if (!ConnectNext()) return;
  }
  if (phase == Phase::Connecting) CheckConnected();
  // Goes round until nothing moves, because TLS bytes received in one round are only decrypted in
  // the next, and may then produce output to flush.
  while (phase == Phase::Open) {
    bool moved = tls ? DriveTls() : false;
    moved = Flush() || moved;
    moved = ReceiveAvailable() || moved;
    if (!moved) break;
  }
}

// Starts connecting to the next address; false (and finished) when none is left.
bool HttpConnection::ConnectNext() {
  // The index is kept between calls, so a connect that fails later resumes with the following
  // address.
  while (nextAddress < addresses.size()) {
    const HostLookup::Address& address = addresses[nextAddress++];
    fd = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      lastConnectError = errno;
      continue;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // EINPROGRESS is the normal result on a non-blocking socket; CheckConnected() learns the
    // outcome later.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0 || errno == EINPROGRESS)
      return true;
    lastConnectError = errno;
    CloseSocket();
  }
  Fail("Failed to connect to " + url.host + " port " + std::to_string(url.port) + ": " +
       std::strerror(lastConnectError != 0 ? lastConnectError : ECONNREFUSED));
  return false;
}

void HttpConnection::CheckConnected() {
  pollfd ready{fd, POLLOUT, 0};
  if (poll(&ready, 1, 0) <= 0) return;
  int failure = 0;
  socklen_t length = sizeof failure;
  // A socket also becomes ready when its connect failed; SO_ERROR tells the two apart.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
  if (failure != 0) {
    lastConnectError = failure;
    CloseSocket();
    if (ConnectNext()) CheckConnected();
    return;
  }
  phase = Phase::Open;
  if (url.tls) {
    tls = std::make_unique<TlsSession>(tlsContext, url.host, url.HostIsAddress());
  } else {
    // Without TLS the request can go out at once; with TLS it stays in `request` until the
    // handshake is done.
    out = std::move(request);
    request.clear();
  }
}

bool HttpConnection::DriveTls() {
  bool moved = false;
  if (!handshaken) {
    const TlsSession::Result result = tls->Handshake();
    // Collected before the handshake is complete, since the server's next message depends on
    // receiving these bytes.
    out += tls->TakeOutgoing();
    if (result == TlsSession::Result::Failed) {
      Fail(tls->Error());
      return false;
    }
    if (result != TlsSession::Result::Done) {
      if (ended) Fail("TLS handshake failed: the server closed the connection");
      return false;
    }
    handshaken = true;
    if (tls->Write(request) == TlsSession::Result::Failed) {
      Fail(tls->Error());
      return false;
    }
    std::string().swap(request);
    moved = true;
  }
  std::string plaintext;
  const TlsSession::Result result = tls->Read(plaintext);
  out += tls->TakeOutgoing();
  if (!plaintext.empty()) {
    // May finish the connection, hence the phase checks below. Data that came with the end is
    // handed over before the end is reported.
    Arrived(plaintext);
    moved = true;
  }
  if (result == TlsSession::Result::Failed && phase != Phase::Finished) Fail(tls->Error());
  // After the end of the connection nothing more can arrive, whatever TLS still waits for.
  if ((result == TlsSession::Result::Closed || ended) && phase != Phase::Finished) Ended();
  return moved;
}

bool HttpConnection::Flush() {
  bool moved = false;
  while (phase == Phase::Open && outSent < out.size()) {
    // MSG_NOSIGNAL: a server that hung up must not end the program with SIGPIPE.
    const ssize_t sent = send(fd, out.data() + outSent, out.size() - outSent, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
      Fail(std::string("Send failure: ") + std::strerror(errno));
      return false;
    }
    // send() may take only a part: of 10000 bytes it accepts 6000, so the next call starts at
    // offset 6000 with 4000 left. When the socket is full, the offset waits for a later Step().
    outSent += static_cast<std::size_t>(sent);
    moved = true;
  }
  if (outSent == out.size()) {
    std::string().swap(out);
    outSent = 0;
  }
  return moved;
}

bool HttpConnection::ReceiveAvailable() {
  std::array<char, 16 * 1024> buffer{};
  bool moved = false;
  while (phase == Phase::Open && !ended) {
    const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
      Fail(std::string("Recv failure: ") + std::strerror(errno));
      return false;
    }
    moved = true;
    if (got == 0) {
      ended = true;
      if (tls) {
        // The end is not reported yet, as undecrypted data may remain; `moved` is already true, so
        // DriveTls() runs again, reads it and then calls Ended().
        tls->ReceiveEnd();
      } else {
        Ended();
      }
      break;
    }
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
    if (tls) {
      tls->Receive(bytes);
    } else {
      Arrived(bytes);
    }
  }
  return moved;
}

void HttpConnection::Arrived(std::string_view bytes) {
  const HttpResponseReader::State state = reader.Feed(bytes);
  if (state == HttpResponseReader::State::Failed) return Fail(reader.Error());
  // A complete answer closes the socket without waiting for the server to do so.
  if (state == HttpResponseReader::State::Done) {
    phase = Phase::Finished;
    CloseSocket();
  }
}

void HttpConnection::Ended() {
  // The reader decides whether the close completes the answer or cuts it short.
  const HttpResponseReader::State state = reader.End();
  if (state == HttpResponseReader::State::Failed) return Fail(reader.Error());
  phase = Phase::Finished;
  CloseSocket();
}

void HttpConnection::AddWaitsTo(IoWait& wait) const {
  switch (phase) {
    case Phase::Lookup:
      // Without a descriptor to watch, or with the result already there, the loop must not sleep.
      if (lookup->Done() || lookup->Descriptor() < 0) return wait.Within(0);
      return wait.Watch(lookup->Descriptor(), POLLIN);
    case Phase::Connecting:
      return wait.Watch(fd, POLLOUT);
    case Phase::Open:
      // Asks for POLLOUT only while bytes are unsent; an idle socket is nearly always writable and
      // would keep waking the loop.
      return wait.Watch(fd, static_cast<short>(POLLIN | (outSent < out.size() ? POLLOUT : 0)));
    case Phase::Finished:
      return wait.Within(0);
  }
}

}  // namespace ludo
