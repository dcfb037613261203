"""Reads one mail file with Python's email package in strict policy and
prints, as one JSON object, what a standard mail reader sees in it."""
import base64
import email
import email.policy
import json
import sys


def addresses(message, name):
    header = message[name]
    if header is None:
        return None
    return [[a.display_name, a.addr_spec] for a in header.addresses]


def main(path):
    raw = open(path, "rb").read()
    message = email.message_from_bytes(raw, policy=email.policy.strict)
    defects = [type(d).__name__ for d in message.defects]
    attachments = []
    body = None
    for part in message.walk():
        defects += [type(d).__name__ for d in part.defects]
        for name, value in part.items():
            defects += [name + ":" + type(d).__name__ for d in getattr(value, "defects", ())]
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            attachments.append({
                "filename": part.get_filename(),
                "contentType": part.get_content_type(),
                "data": base64.b64encode(part.get_content()).decode("ascii"),
            })
        elif body is None:
            body = part.get_content()
    lines = raw.split(b"\r\n")
    print(json.dumps({
        "defects": defects,
        "asciiOnly": all(b < 128 for b in raw),
        "longestLine": max(len(line) for line in lines),
        "bareLineFeeds": raw.replace(b"\r\n", b"").count(b"\n"),
        "from": addresses(message, "from"),
        "to": addresses(message, "to"),
        "cc": addresses(message, "cc"),
        "hasBcc": "bcc" in message,
        "subject": str(message["subject"]),
        "date": message["date"].datetime.timestamp(),
        "messageID": str(message["message-id"]),
        "body": body,
        "attachments": attachments,
    }))


main(sys.argv[1])
