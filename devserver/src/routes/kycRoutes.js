'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { REFUSALS } = require('./refusals');
const { accountOfBody } = require('./accountOfBody');

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const IMAGE_TEXT_MAX = 6 * 1024 * 1024;
const STORED_IMAGE = /^[0-9a-f-]{36}\.png$/;
const VISIBLE_DIGITS = 4;

// Request member -> column, grouped by the document whose status a submission resets.
const SECTIONS = {
  aadhar_status: { aadharUserName: 'aadhar_user_name', aadharNo: 'aadhar_no' },
  pan_status: { panUserName: 'pan_user_name', panNo: 'pan_no' },
  bank_status: { accno: 'acc_no', accHolderName: 'acc_holder_name', ifsc: 'ifsc', bankName: 'bank_name', bankCity: 'bank_city' },
};
const IMAGES = {
  aadharFrontImg: ['aadhar_front_img', 'aadhar_status'],
  aadharBackImg: ['aadhar_back_img', 'aadhar_status'],
  panImg: ['pan_img', 'pan_status'],
};

// Identity and account numbers are shown only by their last digits.
function masked(value) {
  if (!value) return '';
  return 'X'.repeat(Math.max(0, value.length - VISIBLE_DIGITS)) + value.slice(-VISIBLE_DIGITS);
}

function decodePng(textValue) {
  const bytes = Buffer.from(textValue.replace(/^data:image\/png;base64,/, ''), 'base64');
  return bytes.subarray(0, PNG_SIGNATURE.length).equals(PNG_SIGNATURE) ? bytes : null;
}

function kycRoutes({ stores, dataDir }) {
  const { users, kyc } = stores;
  const imageDir = path.join(dataDir, 'kyc');
  const router = express.Router();

  // Picture files get names of our own making; nothing from the request reaches a path.
  function storeImage(bytes, previous) {
    fs.mkdirSync(imageDir, { recursive: true, mode: 0o700 });
    const name = `${crypto.randomUUID()}.png`;
    fs.writeFileSync(path.join(imageDir, name), bytes, { mode: 0o600 });
    if (STORED_IMAGE.test(previous)) fs.rmSync(path.join(imageDir, previous), { force: true });
    return name;
  }

  const userOf = accountOfBody(stores.users);

  router.post('/Kyc/addKyc', (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(body, res);
    if (!user) return;
    const values = {};
    const mobile = fields.mobile(body);
    if (mobile) values.mobile = mobile;
    for (const [status, members] of Object.entries(SECTIONS)) {
      for (const [member, column] of Object.entries(members)) {
        const value = fields.text(body, member, 100)?.trim();
        if (!value) continue;
        values[column] = value;
        values[status] = 'Pending';
      }
    }
    const images = {};
    for (const [member, [column, status]] of Object.entries(IMAGES)) {
      const value = fields.text(body, member, IMAGE_TEXT_MAX);
      if (!value) continue;
      const bytes = decodePng(value);
      if (!bytes) return invalid(res, member);
      images[column] = bytes;
      values[status] = 'Pending';
    }
    const previous = kyc.get(user.id) ?? {};
    for (const [column, bytes] of Object.entries(images)) values[column] = storeImage(bytes, previous[column]);
    kyc.save(user.id, values);
    ok(res, 'KYC details submitted successfully');
  });

  router.post('/Kyc/getKyc', (req, res) => {
    const user = userOf(fields.bodyOf(req), res);
    if (!user) return;
    const record = kyc.get(user.id) ?? {};
    ok(res, 'KYC details', {
      userId: String(user.id),
      mobile: record.mobile || user.mobile,
      mobileStatus: user.verified ? 'Verified' : 'Pending',
      aadharUserName: record.aadhar_user_name ?? '',
      aadharNo: masked(record.aadhar_no),
      aadharStatus: record.aadhar_status ?? '',
      panUserName: record.pan_user_name ?? '',
      panNo: masked(record.pan_no),
      panStatus: record.pan_status ?? '',
      accno: masked(record.acc_no),
      accHolderName: record.acc_holder_name ?? '',
      ifsc: record.ifsc ?? '',
      bankName: record.bank_name ?? '',
      bankCity: record.bank_city ?? '',
      bankStatus: record.bank_status ?? '',
    });
  });

  return router;
}

module.exports = { kycRoutes };
