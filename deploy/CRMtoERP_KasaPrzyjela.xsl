<?xml version="1.0" encoding="UTF-8"?>
<!-- CRMtoERP_KasaPrzyjela.xsl 1.0: kasa przyjela z systemu CRM do systemu ERP -->
<!-- A CRM cash receipt (TCRMZlecenieSPObject) becomes an ERP sales document
     (TERPZlecenieSPObject) that the posting creates as a cash entry.
     Where each value comes from:
       ZlecenieSP            the CRM document's kind
       EXID                  the CRM payment's ID (its GUID): what the queue
                             compares with the id it collected
       Numer                 the CRM number of the receipt, written back
       KlientId, PlatnikId   the ERP contractors of the customer and, when
                             there is one, of the payer
       DataWystawienia, DataRealizacji
                             the day the CRM took the money
       Kwota                 the amount (WartoscBrutto)
       RejestrKasowy         the cash register of the CRM user who took it
       FakturaEXIDZwiazanaZKP
                             the number of the invoice it pays -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TCRMZlecenieSPObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TERPZlecenieSPObject" name="TERPZlecenieSPObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ZlecenieSP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ZlecenieSP']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientId</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientEXID']"/>
          </xsl:call-template>
          <xsl:if test="string($doc/property[@name='PlatnikEXID']) != ''">
            <xsl:call-template name="copy">
              <xsl:with-param name="name">PlatnikId</xsl:with-param>
              <xsl:with-param name="from" select="$doc/property[@name='PlatnikEXID']"/>
            </xsl:call-template>
          </xsl:if>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataWystawienia']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Kwota</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='WartoscBrutto']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">RejestrKasowy</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='RejestrKasowy']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">FakturaEXIDZwiazanaZKP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='FakturaEXIDZwiazanaZKP']"/>
          </xsl:call-template>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
