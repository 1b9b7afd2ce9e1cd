#include "shellui/uMultiIns.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uFiles.h"
#include "shell/uHandover.h"

int HandoverStallMs = 5000;

namespace {
constexpr int ConnectRetryMs = 20;
constexpr int ConnectDeadlineMs = 5000;
// A busy running instance may read a long command line late; the sender still ends at last.
constexpr int WriteDeadlineMs = 30000;

// Held from the first start-up of the process to its end.
int LockHandle = -1;
QLocalServer* Server = nullptr;
std::vector<std::string> Waiting;
std::function<void(const std::string&)> Reader;

std::uint64_t Hash64(std::string_view Text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : Text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

bool PrivateDirectory(const std::string& Dir) {
  struct stat info {};
  return lstat(Dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 0777) == 0700;
}

bool SameUser(QLocalSocket& Peer) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(int(Peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == geteuid();
}

void Deliver(std::string Text) {
  if (!Reader) {
    Waiting.push_back(std::move(Text));
    return;
  }
  // Out of the socket's signal: the reader may open a modal window.
  QMetaObject::invokeMethod(
      qApp, [Text = std::move(Text)] { if (Reader) Reader(Text); }, Qt::QueuedConnection);
}

void Release(QLocalSocket* Peer) {
  Peer->disconnect();
  Peer->abort();
  Peer->deleteLater();
}

void Drop(QLocalSocket* Peer, const char* Why) {
  MainLogAdd(std::string("Hand-over dropped: ") + Why, mlWarning);
  Release(Peer);
}

// One peer's bytes so far; a stall timer that each arrival restarts.
struct TPeer {
  QLocalSocket* Socket;
  QTimer* Stall;
  std::string Received;

  // False once the peer has been let go.
  bool Consume() {
    const QByteArray bytes = Socket->readAll();
    Received.append(bytes.constData(), std::size_t(bytes.size()));
    THandover frame = DecodeHandover(Received);
    switch (frame.State) {
      case THandoverState::hsIncomplete:
        Stall->start(HandoverStallMs);
        return true;
      case THandoverState::hsComplete:
        Release(Socket);
        Deliver(std::move(frame.Text));
        return false;
      case THandoverState::hsMalformed:
        Drop(Socket, "malformed");
        return false;
      case THandoverState::hsTooLarge:
        Drop(Socket, "over 1 MiB");
        return false;
    }
    return false;
  }
};

void Receive(QLocalSocket* Socket) {
  if (!SameUser(*Socket)) return Drop(Socket, "another user");
  auto peer = std::make_shared<TPeer>(TPeer{Socket, new QTimer(Socket), {}});
  peer->Stall->setSingleShot(true);
  QObject::connect(peer->Stall, &QTimer::timeout, Socket, [Socket] { Drop(Socket, "stalled"); });
  QObject::connect(Socket, &QLocalSocket::readyRead, Socket, [peer] { peer->Consume(); });
  // What came just before the peer hung up is still to be read.
  QObject::connect(Socket, &QLocalSocket::disconnected, Socket, [peer] {
    if (peer->Consume()) Drop(peer->Socket, "incomplete");
  });
  // Bytes may have come with the connection.
  if (peer->Consume() && Socket->state() != QLocalSocket::ConnectedState) Drop(Socket, "incomplete");
}

void Listen(const QString& SocketPath) {
  // Only the lock's holder may take away a socket that a dead instance left.
  QLocalServer::removeServer(SocketPath);
  Server = new QLocalServer(qApp);
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!Server->listen(SocketPath)) {
    IOErrorMessage(SocketPath.toStdString(), Server->errorString().toStdString());
    delete std::exchange(Server, nullptr);
    return;
  }
  QObject::connect(Server, &QLocalServer::newConnection, Server, [] {
    while (QLocalSocket* peer = Server->nextPendingConnection()) Receive(peer);
  });
}

// True when the running instance has the whole frame or at least got the connection: either way
// it runs, so this start must not.
bool HandOver(const QString& SocketPath, const std::string& CommandLine) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath);
  if (!socket.waitForConnected(ConnectRetryMs)) return false;
  const std::string frame = EncodeHandover(CommandLine);
  socket.write(frame.data(), qint64(frame.size()));
  QElapsedTimer writing;
  writing.start();
  while (socket.bytesToWrite() > 0 && writing.elapsed() < WriteDeadlineMs)
    socket.waitForBytesWritten(int(WriteDeadlineMs - writing.elapsed()));
  return true;
}
}  // namespace

std::string InstanceName(const std::string& ExePath) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(Hash64(ExePath)));
  return std::string(TL_INTERNAL_NAME) + "-" + digits;
}

std::string InstanceDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/' || !PrivateDirectory(runtime)) return AppTempDir;
  std::string dir = runtime;
  CorrectDir(dir);
  return dir;
}

bool InitInstance(const std::string& CommandLine) {
  const std::string dir = InstanceDir();
  // Without a private directory InitPaths has reported why.
  if (dir.empty()) return true;
  const std::string base = dir + InstanceName(ExeFileName);
  const std::string lockPath = base + ".lock";
  const QString socketPath = QString::fromStdString(base + ".socket");
  if (LockHandle >= 0) {
    Listen(socketPath);
    return true;
  }
  // Not inherited: a lock kept by a child such as xdg-open would outlive us.
  const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) {
    IOError(lockPath, errno);
    return true;
  }
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
      // Never closed nor unlinked: the kernel frees it when the process ends, however it ends.
      LockHandle = lock;
      Listen(socketPath);
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      IOError(lockPath, errno);
      close(lock);
      return true;
    }
    if (HandOver(socketPath, CommandLine)) {
      close(lock);
      return false;
    }
    if (waited.elapsed() >= ConnectDeadlineMs) {
      close(lock);
      IOErrorMessage(socketPath.toStdString(), Translate("The running instance does not answer."));
      return true;
    }
    QThread::msleep(ConnectRetryMs);
  }
}

void AcceptHandovers(std::function<void(const std::string&)> Reading) {
  Reader = std::move(Reading);
  for (std::string& text : std::exchange(Waiting, {})) Deliver(std::move(text));
}

void FreeInstance() {
  delete std::exchange(Server, nullptr);
  Reader = nullptr;
  Waiting.clear();
}
